#pragma once
// The Facebook page of the account window: a share tab (the share picture, the share
// button, the reward marker) and an invite tab (one row per invite reward, made from the
// row template once and reused, and the invited count). It reads QuorSDKData's Facebook
// data each time it is filled; the share button asks FBSdkBridge to share, the rows ask
// it for game requests.
//
// Template (component "QuorFBManager" on the page object), refs relative to it:
//   "shareToggle", "requestToggle" (Toggle: the tabs), "shareBackImage" (Image: the
//   picture), "scrollViewTrans" (object with a RectSize: holder of the rows),
//   "shareBtnText" (Text), "shareBtn" (Button), "requestCountText" (Text),
//   "requestSlider" (object, optional), "shareObjs", "requestObjs" (objects: tab
//   contents), "shareTips", "requestTips" (objects: reward markers).
// Props: "requestTemplate": a list of one template path, the invite row (component
//   "QuorFBReguestElem"). The tabs and the share button are wired in code when the page
//   first wakes (bind no "onClick" to them, or the share would go twice); the two tabs act
//   as one group: one is on, turning one on turns the other off. Operations for other
//   controls: "QuorFBManager.Close", "QuorFBManager.Hide", "QuorFBManager.OnShareBtn".
//
// The picture download runs as a task of this component: Hide() and Show() stop it; a
// failed download or a picture that does not decode is logged and leaves no picture.
// Missing refs are logged and the part they serve is skipped. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/task/Task.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Template;
class Text;
class Toggle;
class WebRequest;
}  // namespace engine

namespace QuorSDK {

class QuorFBReguestElem;

class QuorFBManager : public engine::Component {
public:
  // Height of one invite row and the gap between rows in the holder.
  static constexpr float kRowHeight = 141;
  static constexpr float kRowSpacing = 2;

  engine::Ref<engine::Toggle> shareToggle;
  engine::Ref<engine::Toggle> requestToggle;
  engine::Ref<engine::Image> shareBackImage;
  engine::Ref<engine::GameObject> scrollViewTrans;
  engine::Ref<engine::Text> shareBtnText;
  engine::Ref<engine::Button> shareBtn;
  engine::Ref<engine::Text> requestCountText;
  engine::Ref<engine::GameObject> requestSlider;
  std::shared_ptr<const engine::Template> requestTemplate;
  engine::Ref<engine::GameObject> shareObjs;
  engine::Ref<engine::GameObject> requestObjs;
  engine::Ref<engine::GameObject> shareTips;
  engine::Ref<engine::GameObject> requestTips;
  // Rows made so far, in order; reused by later fills.
  std::vector<engine::Ref<QuorFBReguestElem>> cachedRequestList;

  void Bind(engine::Binder& binder) override;
  const engine::MethodTable& Methods() const override;
  void Awake() override;
  void OnDestroy() override;

  // Mask, page, both tabs filled, the share tab selected.
  void Show();
  // Page hidden, picture download stopped, then the window drops the mask if nothing else needs it.
  void Hide();
  // Fills the tabs again from the current data.
  void Refresh();
  // Hide(), and the share picture is dropped.
  void Close();
  bool IsShown() const;

  void ShareToggleSelect(bool value);
  void RequestToggleSelect(bool value);
  void OnShareBtn();

  // The holder height for `rows` invite rows.
  static float HolderHeight(int rows);

private:
  // Wires the tabs and the share button once (the page may be shown before it starts).
  void Wire();
  // The tabs behave as one group: one is on, turning one on turns the other off.
  void OnShareTab(bool isOn);
  void OnRequestTab(bool isOn);
  void FillShare();
  void FillRequest();
  void StopPicture();
  engine::Task LoadPicture(std::string url);

  std::shared_ptr<engine::WebRequest> pictureRequest_;
  bool wired_ = false;
};

}  // namespace QuorSDK
