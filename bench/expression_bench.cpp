// An expression on the finished portrait, against its bound of 1 ms.
#include <benchmark/benchmark.h>

#include "retouch/expression.h"
#include "support.h"

namespace km::bench {
namespace {

void BM_Expression(benchmark::State& state) {
    auto s = makeStudio();
    s->huaban_hecheng1();
    const Expression e = Expression(state.range(0));
    expressionMask(ExpressionMask::Mouth); // the masks are made once, at the first expression
    measure(state, 1e-3, [&] { applyExpression(s->canvas(), e); }); // bound: 1 ms
}
BENCHMARK(BM_Expression)
    ->Arg(int(Expression::Joy))
    ->Arg(int(Expression::Anger))
    ->Arg(int(Expression::Sadness))
    ->Arg(int(Expression::Worry))
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace km::bench
BENCHMARK_MAIN();
