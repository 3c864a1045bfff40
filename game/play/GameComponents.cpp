/*
 * Enters the engine's components and then the game's into the one component registry, each game
 * class under a text name equal to its class name without the namespace. ClientApp calls this in
 * its constructor, before it registers the scene loaders, so the names are in place by the time a
 * scene is loaded. The entries do not depend on each other, and their order carries no meaning
 * here.
 */
#include "game/play/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineComponents.h"
#include "game/city/BagInCell.h"
#include "game/city/EmailCell.h"
#include "game/city/FBPanel.h"
#include "game/city/GameUIBag.h"
#include "game/city/GameUIEmail.h"
#include "game/city/GameUIHelp.h"
#include "game/city/GameUIHome.h"
#include "game/city/GameUIPark.h"
#include "game/city/GameUIPhone.h"
#include "game/city/GameUIPicture.h"
#include "game/city/GameUIShop.h"
#include "game/city/GameUITujian.h"
#include "game/city/ItemCell.h"
#include "game/city/MainCity.h"
#include "game/city/PhotoView.h"
#include "game/city/PictureCell.h"
#include "game/city/ShopItemCell.h"
#include "game/city/ShowTipsPanel.h"
#include "game/city/TableItemCell.h"
#include "game/city/TestNib.h"
#include "game/city/TujianCell.h"
#include "game/city/UImaskNib.h"
#include "game/city/ZhuziAnimat.h"
#include "game/content/LanguageLabel.h"
#include "game/core/ChangeRenderQueue.h"
#include "game/core/ChangeRenderQueueAll.h"
#include "game/core/GameControl.h"
#include "game/core/ScreenFade.h"
#include "game/core/UI2DSequence.h"
#include "game/core/UIAudio.h"
#include "game/net/ConnectPanel.h"
#include "game/screens/GameUIMessageBox.h"
#include "game/screens/One_Item.h"
#include "game/screens/One_Star.h"
#include "game/screens/One_YesNoBox.h"
#include "game/screens/ShowItemInfo.h"
#include "game/sdk/facebook/QuorFBManager.h"
#include "game/sdk/facebook/QuorFBReguestElem.h"
#include "game/sdk/pay/AppStorePurchase.h"
#include "game/sdk/pay/QuorMutiPay.h"
#include "game/sdk/text/QuorMutiLanguage.h"
#include "game/sdk/window/AlphaTween.h"
#include "game/sdk/window/AutoRotate.h"
#include "game/sdk/window/QuorAccount.h"
#include "game/sdk/window/QuorAccountElem.h"
#include "game/sdk/window/QuorAccountList.h"
#include "game/sdk/window/QuorAccountManager.h"
#include "game/sdk/window/QuorLogin.h"
#include "game/sdk/window/QuorRegister.h"
#include "game/sdk/window/QuorWindowTips.h"
#include "game/sdk/window/ToggleObjects.h"
#include "game/startup/Load.h"
#include "game/startup/Login.h"
#include "game/startup/Logo.h"
#include "game/startup/LogoPanel.h"
#include "game/startup/SDKMaskManager.h"
#include "game/startup/login/GameUILogin.h"
#include "game/startup/login/LoginSceneUI.h"
#include "game/ui/dialogs/GameUIDontClick.h"
#include "game/ui/dialogs/HeadTipsPanel.h"
#include "game/ui/dialogs/ShowMessage.h"

// Runs once for each ClientApp constructed, so a process that builds several clients registers the
// same names again. A new component needs its header above, because the template argument must be
// a declared type, and a line of its own below.
void RegisterGameComponents()
{
  engine::RegisterEngineComponents();
  // Held by reference, so that the entries land in the shared registry itself.
  auto& registry = engine::ComponentRegistry::Instance();
  // The compiler checks the type but not the text: a misspelled name, or a name paired with the
  // wrong class, still builds. Change both sides together when a class is renamed.
  registry.Register<GameControl>("GameControl");
  registry.Register<LanguageLabel>("LanguageLabel");
  registry.Register<Logo>("Logo");
  registry.Register<LogoPanel>("LogoPanel");
  registry.Register<Login>("Login");
  registry.Register<Load>("Load");
  registry.Register<ScreenFade>("ScreenFade");
  registry.Register<GameUIDontClick>("GameUIDontClick");
  registry.Register<ShowMessage>("ShowMessage");
  registry.Register<HeadTipsPanel>("HeadTipsPanel");
  registry.Register<GameUIMessageBox>("GameUIMessageBox");
  registry.Register<One_YesNoBox>("One_YesNoBox");
  registry.Register<ConnectPanel>("ConnectPanel");
  registry.Register<ShowItemInfo>("ShowItemInfo");
  registry.Register<One_Item>("One_Item");
  registry.Register<One_Star>("One_Star");
  // The types from the QuorSDK namespace are registered without the qualifier. All names share one
  // flat space, so a class of the same name in another namespace would need a different text.
  registry.Register<QuorSDK::QuorMutiLanguage>("QuorMutiLanguage");
  registry.Register<QuorSDK::QuorMutiPay>("QuorMutiPay");
  registry.Register<QuorSDK::QuorFBManager>("QuorFBManager");
  // The spelling follows the class name exactly. Correcting the text alone would break the match
  // between the two.
  registry.Register<QuorSDK::QuorFBReguestElem>("QuorFBReguestElem");
  registry.Register<QuorSDK::AppStorePurchase>("AppStorePurchase");
  registry.Register<QuorSDK::QuorAccountManager>("QuorAccountManager");
  registry.Register<QuorSDK::QuorAccountList>("QuorAccountList");
  registry.Register<QuorSDK::QuorAccountElem>("QuorAccountElem");
  registry.Register<QuorSDK::QuorWindowTips>("QuorWindowTips");
  // A general-sounding name, but still a QuorSDK type: it takes the plain name AlphaTween for the
  // whole game.
  registry.Register<QuorSDK::AlphaTween>("AlphaTween");
  registry.Register<QuorSDK::ToggleObjects>("ToggleObjects");
  registry.Register<QuorSDK::AutoRotate>("AutoRotate");
  registry.Register<QuorSDK::QuorAccount>("QuorAccount");
  registry.Register<QuorSDK::QuorLogin>("QuorLogin");
  registry.Register<QuorSDK::QuorRegister>("QuorRegister");
  // From here on the classes are in the global namespace again, so the type and its text read the
  // same.
  registry.Register<GameUILogin>("GameUILogin");
  registry.Register<LoginSceneUI>("LoginSceneUI");
  registry.Register<SDKMaskManager>("SDKMaskManager");
  registry.Register<GameUIBag>("GameUIBag");
  // The cell classes differ only by their prefixes, and swapping two of the texts would still
  // compile. Compare both halves of the line when editing here.
  registry.Register<TableItemCell>("TableItemCell");
  registry.Register<BagInCell>("BagInCell");
  registry.Register<ItemCell>("ItemCell");
  registry.Register<GameUIShop>("GameUIShop");
  registry.Register<ShopItemCell>("ShopItemCell");
  registry.Register<GameUITujian>("GameUITujian");
  registry.Register<TujianCell>("TujianCell");
  registry.Register<GameUIEmail>("GameUIEmail");
  registry.Register<EmailCell>("EmailCell");
  registry.Register<GameUIPhone>("GameUIPhone");
  registry.Register<PhotoView>("PhotoView");
  registry.Register<PictureCell>("PictureCell");
  registry.Register<GameUIPicture>("GameUIPicture");
  registry.Register<ShowTipsPanel>("ShowTipsPanel");
  registry.Register<FBPanel>("FBPanel");
  registry.Register<MainCity>("MainCity");
  registry.Register<GameUIHome>("GameUIHome");
  registry.Register<GameUIPark>("GameUIPark");
  registry.Register<ZhuziAnimat>("ZhuziAnimat");
  registry.Register<GameUIHelp>("GameUIHelp");
  registry.Register<TestNib>("TestNib");
  registry.Register<UImaskNib>("UImaskNib");
  // The last entries come from the core folder, like GameControl and ScreenFade near the top: the
  // list is not grouped strictly by folder, so search for a name before adding it.
  registry.Register<UIAudio>("UIAudio");
  registry.Register<UI2DSequence>("UI2DSequence");
  registry.Register<ChangeRenderQueue>("ChangeRenderQueue");
  // A separate class from the one above, although its name begins with the other's; each needs its
  // own entry.
  registry.Register<ChangeRenderQueueAll>("ChangeRenderQueueAll");
}
