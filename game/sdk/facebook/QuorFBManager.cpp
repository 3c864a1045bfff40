/*
 * Runs the Facebook reward page: a share tab with a picture and an invite tab with a list of rows,
 * both filled from the record in QuorSDKData. Show makes the object active, wires the buttons,
 * fills both tabs and opens the share tab; Refresh only fills again. The tab listeners keep one of
 * the two toggles on by switching each other. One picture load runs at a time, tracked by
 * pictureRequest_ and a task name, and starting a new one, hiding the page or destroying it ends
 * the old one. Invite rows are kept in cachedRequestList and used again by later fills.
 */
#include "game/sdk/facebook/QuorFBManager.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "base/Log.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectSize.h"
#include "engine/canvas/Sprite.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Texture2D.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/Binder.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/net/RequestWait.h"
#include "engine/net/WebRequest.h"
#include "game/sdk/bridge/FBSdkBridge.h"
#include "game/sdk/core/SDKLog.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/facebook/QuorFBReguestElem.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/sdk/text/QuorMutiLanguage.h"
#include "game/sdk/window/QuorAccountManager.h"

namespace QuorSDK {

namespace {

constexpr const char* kPictureTask = "LoadPicture";

// Replaces every "{0}" and "{1}" of `pattern`.
std::string FormatCount(std::string pattern, int first, int second)
{
  const auto replaceAll = [&pattern](std::string_view mark, const std::string& value) {
    // The search goes on after the inserted value, so inserted digits are not scanned again;
    // "{0}/{1}" with 3 and 20 becomes "3/20" after the second pass.
    for (std::size_t at = pattern.find(mark); at != std::string::npos;
         at = pattern.find(mark, at + value.size())) {
      pattern.replace(at, mark.size(), value);
    }
  };
  replaceAll("{0}", std::to_string(first));
  replaceAll("{1}", std::to_string(second));
  return pattern;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown, const char* name)
{
  if (object) {
    object->SetActive(shown);
  } else {
    SDKLog::LogError(std::string("QuorFBManager: ") + name + " is not set");
  }
}

void Tint(const engine::Ref<engine::Toggle>& toggle, bool isOn)
{
  if (toggle && toggle->graphic) {
    toggle->graphic->color = isOn ? toggle->highlightedColor : toggle->normalColor;
  }
}

}  // namespace

void QuorFBManager::Bind(engine::Binder& binder)
{
  binder.Reference("shareToggle", shareToggle);
  binder.Reference("requestToggle", requestToggle);
  binder.Reference("shareBackImage", shareBackImage);
  binder.Reference("scrollViewTrans", scrollViewTrans);
  binder.Reference("shareBtnText", shareBtnText);
  binder.Reference("shareBtn", shareBtn);
  binder.Reference("requestCountText", requestCountText);
  binder.Reference("requestSlider", requestSlider);
  binder.Reference("shareObjs", shareObjs);
  binder.Reference("requestObjs", requestObjs);
  binder.Reference("shareTips", shareTips);
  binder.Reference("requestTips", requestTips);
  std::vector<std::shared_ptr<const engine::Template>> rows;
  binder.Templates("requestTemplate", rows);
  if (!rows.empty()) {
    requestTemplate = rows.front();
  }
}

const engine::MethodTable& QuorFBManager::Methods() const
{
  static const auto table =
      engine::MethodTable::Of<QuorFBManager>({{"Show", &QuorFBManager::Show},
                                              {"Hide", &QuorFBManager::Hide},
                                              {"Close", &QuorFBManager::Close},
                                              {"Refresh", &QuorFBManager::Refresh},
                                              {"OnShareBtn", &QuorFBManager::OnShareBtn}});
  return table;
}

void QuorFBManager::Awake() { Wire(); }

void QuorFBManager::OnDestroy()
{
  // The task ends with the component; the transfer would run on without this.
  if (pictureRequest_) {
    pictureRequest_->Abort();
  }
}

void QuorFBManager::Wire()
{
  // Both Awake and Show come here, so the flag keeps a second call from adding the listeners
  // again, which would run OnShareBtn twice for one tap.
  if (wired_) {
    return;
  }
  wired_ = true;
  // The listeners hold this Ref instead of a bare this, so a tap that comes after the component is
  // gone does nothing.
  engine::Ref<QuorFBManager> self(this);
  if (shareToggle) {
    shareToggle->AddListener([self](bool isOn) {
      if (self) {
        self->OnShareTab(isOn);
      }
    });
  }
  if (requestToggle) {
    requestToggle->AddListener([self](bool isOn) {
      if (self) {
        self->OnRequestTab(isOn);
      }
    });
  }
  if (shareBtn) {
    shareBtn->AddListener([self] {
      if (self) {
        self->OnShareBtn();
      }
    });
  }
  if (!shareToggle || !requestToggle || !shareBtn) {
    SDKLog::LogError("QuorFBManager: a tab toggle or the share button is not set");
  }
}

// SetIsOn calls the other tab's listener, so the two handlers nest. With request open, tapping
// share gives OnShareTab(true), which switches request off; OnRequestTab(false) then hides its
// panel and finds share already on, so the chain ends.
void QuorFBManager::OnShareTab(bool isOn)
{
  ShareToggleSelect(isOn);
  if (isOn && requestToggle && requestToggle->isOn) {
    requestToggle->SetIsOn(false);
  } else if (!isOn && requestToggle && !requestToggle->isOn) {
    // Tapping the open tab again keeps it open.
    shareToggle->SetIsOn(true);
  }
}

void QuorFBManager::OnRequestTab(bool isOn)
{
  RequestToggleSelect(isOn);
  if (isOn && shareToggle && shareToggle->isOn) {
    shareToggle->SetIsOn(false);
  } else if (!isOn && shareToggle && !shareToggle->isOn) {
    // Both toggles off means the open request tab was itself tapped; switching it back on runs
    // this handler again, which shows the panel once more.
    requestToggle->SetIsOn(true);
  }
}

void QuorFBManager::Show()
{
  if (QuorAccountManager* window = QuorAccountManager::Existing()) {
    window->ShowMask();
  } else {
    SDKLog::LogWarning("QuorFBManager: no account window, no click mask");
  }
  StopPicture();
  // The object must be active before FillShare, which starts the picture load only on an active,
  // enabled page.
  gameObject().SetActive(true);
  Wire();
  FillRequest();
  FillShare();
  // The share tab opens first, whatever was open when the page was left.
  if (shareToggle) {
    shareToggle->SetIsOnWithoutNotify(true);
    shareToggle->Select();
  }
  if (requestToggle) {
    requestToggle->SetIsOnWithoutNotify(false);
  }
  // The toggles were set without notifying, so no listener ran; panels and tints are set here by
  // hand.
  ShareToggleSelect(true);
  RequestToggleSelect(false);
}

void QuorFBManager::Hide()
{
  // The page goes first: the window keeps the mask while any of its layers is shown.
  gameObject().SetActive(false);
  StopPicture();
  if (QuorAccountManager* window = QuorAccountManager::Existing()) {
    window->HideMask();
  }
}

void QuorFBManager::Close()
{
  // The page's own close button: like Hide, so the game's click mask does not stay up
  // over a closed page, and the picture goes too.
  Hide();
  // The picture is the only holder of its texture: dropping it frees both.
  if (shareBackImage) {
    shareBackImage->sprite.reset();
  }
}

void QuorFBManager::Refresh()
{
  FillRequest();
  FillShare();
}

bool QuorFBManager::IsShown() const { return gameObject().activeSelf(); }

void QuorFBManager::ShareToggleSelect(bool value)
{
  SetShown(shareObjs, value, "shareObjs");
  Tint(shareToggle, value);
}

void QuorFBManager::RequestToggleSelect(bool value)
{
  SetShown(requestObjs, value, "requestObjs");
  Tint(requestToggle, value);
}

void QuorFBManager::OnShareBtn()
{
  const std::string url = QuorSDKData::Instance().mQuorFBData.fbShowData.tShareUrl +
                          "?lang=" + std::to_string(SdkBridge::GetLanguage());
  FBSdkBridge::Instance()->FBShare(url, "");
}

float QuorFBManager::HolderHeight(int rows)
{
  // No rows: an empty holder, not the formula's one gap below nothing.
  if (rows <= 0) {
    return 0;
  }
  // Each row but the last has a gap below it: 3 rows take three heights and two gaps.
  return rows * kRowHeight + rows * kRowSpacing - kRowSpacing;
}

void QuorFBManager::FillShare()
{
  const QuorFBData& data = QuorSDKData::Instance().mQuorFBData;
  // With tIsGetReward at 0 the tips mark shows and the button offers sharing; any other value
  // hides the mark and shows the received text.
  SetShown(shareTips, data.CanShareRewardNum() > 0, "shareTips");
  if (shareBtnText) {
    shareBtnText->text = QuorMutiLanguage::GetLang(data.fbShowData.tIsGetReward != 0 ? "Quor_FBGetedRewardBtn"
                                                                                     : "Quor_FBShareBtn");
  } else {
    SDKLog::LogError("QuorFBManager: shareBtnText is not set");
  }
  StopPicture();
  if (data.fbShowData.tPictureUrl.empty()) {
    // No share data yet (the empty record): the tab shows no picture.
    SDKLog::Log("QuorFBManager: no share picture");
    return;
  }
  // Refresh can run while the page is hidden; texts and rows are then updated, and the picture
  // waits for the next Show, which fills again.
  if (!isActiveAndEnabled()) {
    SDKLog::LogWarning("QuorFBManager: page not shown, share picture not loaded");
    return;
  }
  StartCoroutine(LoadPicture(data.fbShowData.tPictureUrl), kPictureTask);
}

void QuorFBManager::FillRequest()
{
  const QuorFBData& data = QuorSDKData::Instance().mQuorFBData;
  const std::vector<FBInviteData>& invites = data.fbInviteDataList;
  for (std::size_t i = 0; i < invites.size(); ++i) {
    // Slot i belongs to invite i. Slots are filled in order, so a missing one is the next to
    // append, while an empty Ref, whose row is gone, is made again in its own place.
    if (cachedRequestList.size() < i + 1 || !cachedRequestList[i]) {
      if (!requestTemplate || !scrollViewTrans) {
        SDKLog::LogError(
            "QuorFBManager: requestTemplate or scrollViewTrans is not set, invite rows not made");
        break;
      }
      engine::GameObject* made = requestTemplate->Instantiate(scrollViewTrans.Get());
      made->transform().localScale = {1, 1, 1};
      QuorFBReguestElem* row = made->GetComponent<QuorFBReguestElem>();
      if (row == nullptr) {
        SDKLog::LogError("QuorFBManager: the row template has no QuorFBReguestElem");
        // The made copy is not in the cache yet, so nothing here could hide or reuse it later; it
        // is destroyed before leaving the loop.
        engine::Destroy(made);
        break;
      }
      if (cachedRequestList.size() < i + 1) {
        cachedRequestList.emplace_back(row);
      } else {
        cachedRequestList[i] = row;
      }
    }
    QuorFBReguestElem& row = *cachedRequestList[i];
    row.gameObject().SetActive(true);
    row.Init(invites[i]);
  }
  // Rows left from a longer list are hidden, not destroyed, for later fills: 5 cached rows and 3
  // invites hide slots 3 and 4.
  for (std::size_t i = invites.size(); i < cachedRequestList.size(); ++i) {
    if (cachedRequestList[i]) {
      cachedRequestList[i]->gameObject().SetActive(false);
    }
  }
  SetShown(requestTips, data.RequestCanGetRewardNum() > 0, "requestTips");
  if (scrollViewTrans) {
    if (auto* holder = scrollViewTrans->GetComponent<engine::RectSize>()) {
      holder->height = HolderHeight(static_cast<int>(invites.size()));
    } else {
      SDKLog::LogError("QuorFBManager: scrollViewTrans has no RectSize");
    }
  }
  if (requestCountText) {
    requestCountText->text = FormatCount(QuorMutiLanguage::GetLang("Quor_FBRequestFriendCountTips"),
                                         data.inviteNum, data.tMaxInvateNum);
  } else {
    SDKLog::LogError("QuorFBManager: requestCountText is not set");
  }
}

void QuorFBManager::StopPicture()
{
  // The task goes first, so that the aborted request cannot resume it into the failure branch,
  // which would clear the picture shown.
  StopCoroutine(kPictureTask);
  if (pictureRequest_) {
    pictureRequest_->Abort();
    pictureRequest_.reset();
  }
}

// The url is taken by value because the coroutine outlives the call in FillShare, and the record
// it came from may change while the transfer runs.
engine::Task QuorFBManager::LoadPicture(std::string url)
{
  auto request = engine::WebRequest::Get(url);
  pictureRequest_ = request;
  co_await engine::Send(request);
  // Clears the field only if it still holds this request, so a newer load stays reachable for
  // StopPicture.
  if (pictureRequest_ == request) {
    pictureRequest_.reset();
  }
  if (!request->Error().empty()) {
    SDKLog::LogError("QuorFBManager: share picture " + url + " failed: " + request->Error());
    if (shareBackImage) {
      shareBackImage->sprite.reset();
    }
    co_return;
  }
  // Stays null when decoding throws, so the assignment below then clears the old picture instead
  // of leaving one that does not match the record.
  std::shared_ptr<engine::Sprite> sprite;
  try {
    // The decoder sets the size from the picture.
    auto texture = std::make_shared<engine::Texture2D>(4, 4);
    texture->LoadImage(request->Bytes());
    sprite = engine::Sprite::Create(
        texture, {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}, {0, 0});
  } catch (const engine::EngineError& error) {
    SDKLog::LogError("QuorFBManager: share picture " + url + " does not decode: " + error.what());
  }
  if (shareBackImage) {
    shareBackImage->sprite = std::move(sprite);
  } else {
    SDKLog::LogError("QuorFBManager: shareBackImage is not set");
  }
}

}  // namespace QuorSDK
