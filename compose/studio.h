#pragma once
// The main window's portrait machinery without any window: the state it owns and the
// procedures other windows call. Frmzjm forwards to this; kesmori-render drives it headless.
#include <memory>
#include <string>
#include <vector>

#include "compose/app_folder.h"
#include "compose/compositor.h"
#include "compose/portrait.h"
#include "photo/photo_state.h"
#include "platform/random.h"
#include "platform/result.h"
#include "retouch/decoration.h"
#include "retouch/sketch.h"
#include "retouch/tool_state.h"
#include "store/history.h"

namespace km {

class Studio {
  public:
    // rng may be null: a clock-seeded generator is made.
    explicit Studio(AppFolder app, std::unique_ptr<Random> rng = nullptr);

    const AppFolder& app() const { return app_; }
    Portrait& portrait() { return portrait_; }
    const Portrait& portrait() const { return portrait_; }
    Canvas& canvas() { return canvas_; }
    const Canvas& canvas() const { return canvas_; }
    History& history() { return history_; }
    Compositor& compositor() { return compositor_; }
    Random& random() { return *rng_; }
    DecorationState& decoration() { return decoration_; }
    const DecorationState& decoration() const { return decoration_; }
    ToolState& tools() { return tools_; }
    PhotoState& photo() { return photo_; }

    // Recomposition with the current images (no sketch, no snapshot).
    void huaban_hecheng1();
    // Random recomposition, then the sketch when sketch mode is on (no snapshot).
    void huaban_hecheng();
    // The sketch effect on the canvas.
    void sumiao();
    // huaban_hecheng1, then the sketch when sketch mode is on.
    void recompose();

    Status huifu_baochun();

    // One new random image of the category, re-draw order, sketch, snapshot. The seven face
    // categories are faxing_bh ... huzi_bh; the accessories follow the same sequence.
    Status redraw(Category c);
    Status faxing_bh() { return redraw(Category::Hair); }
    Status lianxing_bh() { return redraw(Category::Face); }
    Status meimao_bh() { return redraw(Category::Eyebrows); }
    Status yj_bh() { return redraw(Category::Eyes); }
    Status bizi_bh() { return redraw(Category::Nose); }
    Status zuixing_bh() { return redraw(Category::Mouth); }
    Status huzi_bh() { return redraw(Category::Beard); }

    // sdhx1 and every Timer1 tick: huaban_hecheng, then a snapshot.
    Status randomFace();

    Status CHUSHI_MOBAN();
    Status linshi_bchx(const std::string& section);
    // Reads the slot, recomposes, sketch when on, snapshot.
    Status linshi_dchx(const std::string& section);
    // Opens a template file as the open-portrait dialog does (no snapshot here).
    Status openTemplate(const std::string& path);

    // Undo and redo; a restored snapshot is recomposed (with the sketch when on).
    History::Step undo();
    History::Step redo();

    // ---- Decorations (studio_decoration.cpp). Every step that changes the layer recomposes
    // (with the sketch when on); none takes a portrait history snapshot. Failures and load
    // warnings also go to takeMessages().
    // Choose mark index (0..11) of group (0..4); out of range changes nothing.
    void chooseMark(int group, int index);
    // The partial-clear pair (Option1, and the photo window's eraser).
    void choosePartialClear();
    // Whether canvas events go to the decoration placement: the decoration mode is on and the
    // decorations window is loaded. Otherwise the canvas tools act.
    bool decorationTakesCanvas() const;
    // Left release on the canvas at (x, y): place the current mark, recompose.
    Status xiushiPlace(double x, double y);
    // Right release on the canvas: undo the last mark when undo is enabled.
    bool xiushiRightRelease() { return chexiao_hecheng(); }
    // Command2 (undo), Command3 (redo), Command4 (clear all); false when nothing happened.
    bool chexiao_hecheng();
    bool xiushiRedo();
    void xiushiClear();
    // The decorations window was loaded afresh (undo and redo start disabled) or unloaded.
    void xiushiWindowLoaded();
    void xiushiWindowUnloaded();
    // Every portrait load (template, quick slot, initial template, photo overlay) calls this:
    // the decoration history restarts at 0 so undo cannot bring old marks onto a new face.
    void resetDecorationHistory();

    // The effects menu's one-shot effects Imgcd41(1..4) on the canvas (no recomposition).
    void applyEffect(Effect e);

    // Exit clean-up of the temporary folder.
    int gb();

    // After a crash: brings back the portrait of history snapshot n with its history (undo
    // goes on from there) and recomposes; no new snapshot.
    Status recoverFromCrash(int n);

    // Messages for the status line since the last call (unreadable layers, unmatched choices,
    // failed writes).
    std::vector<std::string> takeMessages();

  private:
    void collectWarnings();
    // Passes s through, keeping its failure and any warning for the status line.
    Status report(Status s, const std::string& warning = {});
    // Undo (false) or redo (true) along the decoration history, recomposed when it acted.
    bool xiushiStep(bool forward);

    AppFolder app_;
    std::unique_ptr<Random> rng_;
    Portrait portrait_;
    Canvas canvas_;
    History history_;
    Compositor compositor_;
    DecorationState decoration_;
    ToolState tools_{app_};
    PhotoState photo_;
    std::vector<std::string> messages_;
};

} // namespace km
