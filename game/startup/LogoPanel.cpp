/*
 * Drives the start-up panel from two sides. Callers write the stage and byte counts into its
 * fields, and Update turns them into one share per frame for label and bar. The static Show and
 * OfferUpdate act on a live panel or leave a request that Awake collects. An offer ends in
 * QuitUpdate, which lets the start-up gate pass, or in GoUpdate, which leaves the gate waiting.
 */
#include "game/startup/LogoPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Binder.h"
#include "base/Log.h"
#include "game/startup/Logo.h"
#include "game/startup/SDKManager.h"

namespace {

// The stages whose progress is a share of a known total: the two downloads and the tables.
bool ShowsProgress(int state) { return state == 2 || state == 4 || state == 5 || state == 6; }

void SetText(const engine::Ref<engine::UILabel>& label, const std::string& text)
{
  if (engine::UILabel* shown = label.Get()) {
    shown->text = text;
  }
}

}  // namespace

void LogoPanel::Show()
{
  if (LogoPanel* panel = instance()) {
    panel->ButtonOpen();
    return;
  }
  showRequested_ = true;
}

void LogoPanel::OfferUpdate(const std::string& title, const std::string& desc, const std::string& url,
                            bool force)
{
  const Offer offer{title, desc, url, force};
  if (LogoPanel* panel = instance()) {
    panel->PresentOffer(offer);
    return;
  }
  showRequested_ = true;
  offerRequested_ = offer;
}

void LogoPanel::ResetRequests()
{
  showRequested_ = false;
  offerRequested_.reset();
}

void LogoPanel::Bind(engine::Binder& binder)
{
  binder.Reference("progressLabel", progressLabel);
  binder.Reference("noticeLabel", noticeLabel);
  binder.Reference("offerTitle", offerTitle);
  binder.Reference("offerDesc", offerDesc);
  binder.Reference("offerHint", offerHint);
  binder.Reference("quitButton", quitButton);
  binder.Reference("progressBar", progressBar);
  binder.Reference("progressFill", progressFill);
}

void LogoPanel::Awake()
{
  // The template is active so that the panel registers when it is created; it waits
  // hidden until the start-up shows it, which may have asked already.
  SetInstance(this);
  if (const engine::UISprite* fill = progressFill.Get()) {
    fullWidth_ = fill->width;
  }
  // Hiding comes before the kept requests are served, as both of them open the panel again.
  gameObject().SetActive(false);
  // The exchange empties the request while reading it, so a panel created later does not repeat an
  // old offer.
  if (std::optional<Offer> offer = std::exchange(offerRequested_, std::nullopt)) {
    PresentOffer(*offer);
  }
  if (std::exchange(showRequested_, false)) {
    ButtonOpen();
  }
}

void LogoPanel::Update()
{
  // One share a frame, for the label and the bar alike.
  const std::optional<float> share = Share();
  SetText(progressLabel, ProgressText(share));
  ShowBar(share);
}

std::optional<float> LogoPanel::Share() const
{
  // A total of 0 means that SetPrograss has not been called yet; the check also keeps the division
  // below sound.
  if (!ShowsProgress(nowState) || maxf <= 0) {
    return std::nullopt;
  }
  return std::clamp(nowf / maxf, 0.0f, 1.0f);
}

std::string LogoPanel::ProgressText(std::optional<float> share)
{
  // Rounded down, so 100% appears at a full share and not before: 0.999 reads 99%.
  return share ? std::to_string(static_cast<int>(std::floor(*share * 100))) + "%" : "";
}

void LogoPanel::ShowBar(std::optional<float> share)
{
  engine::GameObject* bar = progressBar.Get();
  // The object is switched only when its state differs from the wanted one, not on each frame.
  if (bar != nullptr && bar->activeSelf() != share.has_value()) {
    bar->SetActive(share.has_value());
  }
  engine::UISprite* fill = progressFill.Get();
  if (!share || fill == nullptr) {
    return;
  }
  // A widget of width 0 would take its picture's width: an empty bar hides its fill instead.
  const int width = static_cast<int>(std::lround(*share * static_cast<float>(fullWidth_)));
  // With a full width of 300, a share of 0.5 gives 150; a share of 0.001 rounds to 0, so the width
  // stays 1 and the fill turns transparent.
  fill->width = std::max(width, 1);
  fill->color.a = width > 0 ? 1.0f : 0.0f;
}

void LogoPanel::ButtonClose()
{
  CancelInvoke();
  RootShow(false);
}

void LogoPanel::SetPrograss(float now, float max)
{
  nowf = now / 1024;
  // A total of 0 becomes 1, so nothing done of nothing shows an empty bar at 0% instead of no bar.
  maxf = max == 0 ? 1 : max / 1024;
}

void LogoPanel::SetNotice(const std::string& text) { SetText(noticeLabel, text); }

void LogoPanel::PresentOffer(const Offer& offer)
{
  SetText(offerTitle, offer.title);
  SetText(offerDesc, offer.desc);
  // Clears the hint an earlier offer may have left.
  SetText(offerHint, "");
  updateUrl_ = offer.url;
  if (engine::GameObject* quit = quitButton.Get()) {
    quit->SetActive(!offer.force);
  }
  if (engine::GameObject* needDown = gameObject().FindChild("NeedDown")) {
    needDown->SetActive(true);
  }
  ButtonOpen();
}

void LogoPanel::GoUpdate()
{
  SDKManager* sdk = SDKManager::instance();
  // The stored address only tells whether there is a page; OpenUpdateUrl takes no address from
  // here.
  if (sdk == nullptr || updateUrl_.empty()) {
    base::Log::Warning("the package update was asked for, but the SDK gave no update page");
    SetText(offerHint, kNoUpdatePageHint);
    return;
  }
  sdk->OpenUpdateUrl();
  SetText(offerHint, kUpdateOpenedHint);
}

void LogoPanel::QuitUpdate()
{
  if (engine::GameObject* offer = gameObject().FindChild("NeedDown")) {
    offer->SetActive(false);
  }
  // Raises the flag that SDKManager::ShowUpdate left down, so Logo's gate can open.
  Logo::isCheckUpdate = true;
}

const engine::MethodTable& LogoPanel::Methods() const
{
  // Built on the first call and shared by later ones; a method looked up by its name has to be
  // listed here.
  static const auto table = engine::MethodTable::Of<LogoPanel>({{"ButtonOpen", &LogoPanel::ButtonOpen},
                                                                {"ButtonClose", &LogoPanel::ButtonClose},
                                                                {"GoUpdate", &LogoPanel::GoUpdate},
                                                                {"QuitUpdate", &LogoPanel::QuitUpdate}});
  return table;
}
