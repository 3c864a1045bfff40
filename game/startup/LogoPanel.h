#pragma once
// The logo and update panel: shows the start-up stage and download progress (a percentage
// and a bar whose fill grows with it, both only while a stage with a known total runs), and
// offers a package update ("NeedDown") when the SDK reports one.
//
// The start-up asks for the panel before the gate has necessarily created it (the gate
// makes its panels over its first frames): Show and OfferUpdate act on the panel when it
// exists and are otherwise kept until it is created, so the order of the first frames
// never hides the logo or the update offer. The requests are process-wide statics
// (ResetRequests is for tests). Main thread only.
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/ui/framework/UIBase.h"

class LogoPanel : public UIBase<LogoPanel> {
public:
  // Told after the update page has been handed to the system browser, and when there is
  // no page to open.
  static constexpr const char* kUpdateOpenedHint = "请在打开的页面中下载安装新版本，安装后重新启动游戏。";
  static constexpr const char* kNoUpdatePageHint = "暂时无法打开更新页面，请前往应用商店更新游戏。";

  int nowState = 0;
  float nowf = 0;
  float maxf = 0;

  engine::Ref<engine::UILabel> progressLabel;
  // A line under the progress that stays while it matters (the servers cannot be reached).
  engine::Ref<engine::UILabel> noticeLabel;
  engine::Ref<engine::UILabel> offerTitle;
  engine::Ref<engine::UILabel> offerDesc;
  engine::Ref<engine::UILabel> offerHint;
  engine::Ref<engine::GameObject> quitButton;
  // The bar and its fill; the fill's width in the layout is that of the whole bar.
  engine::Ref<engine::GameObject> progressBar;
  engine::Ref<engine::UISprite> progressFill;

  // Opens the panel now, or as soon as it is created.
  static void Show();
  // Shows the update offer with the SDK's title, text and update page, now or as soon as
  // the panel is created; a forced update offers no way past it.
  static void OfferUpdate(const std::string& title, const std::string& desc, const std::string& url, bool force);
  static void ResetRequests();

  void Bind(engine::Binder& binder) override;
  void Awake() override;
  void Update() override;
  void ButtonOpen() override { RootShow(true); }
  void ButtonClose() override;
  void ClearData() override {}
  void ShowVersion(bool /*show*/) {}
  // Byte counts; shown in KiB.
  void SetPrograss(float now, float max);
  // The notice line; empty clears it.
  void SetNotice(const std::string& text);
  // Opens the package update page through the SDK and tells the player what comes next.
  void GoUpdate();
  void QuitUpdate();

  const engine::MethodTable& Methods() const override;

private:
  struct Offer {
    std::string title;
    std::string desc;
    std::string url;
    bool force = false;
  };

  void PresentOffer(const Offer& offer);
  // The share of the current stage that is done (0 to 1), none while no stage shows one.
  std::optional<float> Share() const;
  // The share as the progress label shows it.
  static std::string ProgressText(std::optional<float> share);
  void ShowBar(std::optional<float> share);

  std::string updateUrl_;
  int fullWidth_ = 0;

  static inline bool showRequested_ = false;
  static inline std::optional<Offer> offerRequested_;
};
