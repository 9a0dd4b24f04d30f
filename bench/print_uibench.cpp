// Laying out a nine-up sheet and writing it to PDF through the print window's code, against
// its bound of 1 s.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "print/sheet_print.h"
#include "support.h"

namespace km::bench {
namespace {

void BM_NineUpSheetToPdf(benchmark::State& state) {
    auto s = makeStudio();
    s->huaban_hecheng1();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    measure(state, 1.0, [&] { // bound: 1 s
        PrintLayout layout(s->canvas().Pichuaban.persistent);
        layout.chooseNine();
        if (!writeSheetPdf(path, layout, {}).ok())
            state.SkipWithError("the PDF was not written");
    });
}
BENCHMARK(BM_NineUpSheetToPdf)->Unit(benchmark::kMillisecond);

void BM_TitledSingleSheetToPdf(benchmark::State& state) {
    auto s = makeStudio();
    s->huaban_hecheng1();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    const SheetTexts texts{QStringLiteral("协查通报：抢劫案嫌疑人"),
                           QStringLiteral("男，约三十岁，身高一米七五，如有线索请与警方联系。")};
    measure(state, 1.0, [&] { // bound: 1 s
        PrintLayout layout(s->canvas().Pichuaban.persistent);
        if (!writeSheetPdf(path, layout, texts).ok())
            state.SkipWithError("the PDF was not written");
    });
}
BENCHMARK(BM_TitledSingleSheetToPdf)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace km::bench

int main(int argc, char** argv) {
    // Fonts for the captions need a GUI application; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
