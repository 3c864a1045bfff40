// Every screen of the game drawn by the real window back end (SDL's offscreen driver), the
// whole system behind it, from the logo to every screen of the city. Each screen is reached as
// a player would (taps through the text front end) or by the open call its button makes, saved
// as a PNG under the build folder (window-shots/), and checked by probes: each shown widget's
// rectangle holds its picture, not the backdrop; every label has ink of its own colour; the
// font has every glyph; and at 800x600 and 1920x1080 every widget stays inside the window. A
// new screen is one more row of kScreens: how to reach it and which objects are its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "EndToEndWorld.h"
#include "support/TestSupport.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/render/ScreenLayout.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/WindowFrontEnd.h"
#include "engine/io/Resources.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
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
#include "game/city/MainCity.h"
#include "game/city/ShowTipsPanel.h"
#include "game/content/XmlManager.h"
#include "game/model/PlayerData.h"
#include "game/net/ConnectPanel.h"
#include "game/net/NetData.h"
#include "game/screens/GameUIMessageBox.h"
#include "game/screens/GameYTools.h"
#include "game/sdk/window/QuorAccountManager.h"
#include "game/ui/dialogs/HeadTipsPanel.h"
#include "game/startup/LogoPanel.h"
#include "game/startup/ServerNotice.h"
#include "game/startup/login/GameUILogin.h"

namespace {

using engine::ScreenLayout;
using engine::ScreenRect;
using engine::Snapshot;
using lumo::test::EndToEndWorld;
using QuorSDK::QuorAccountManager;

// The login scene with its account window, once the scene change's fade has run out.
bool LoginScreen(EndToEndWorld& world)
{
  if (!world.RunUntil([] { return EndToEndWorld::Shown("LoginPanel") && EndToEndWorld::WindowOnLoginPage(); })) {
    return false;
  }
  world.RunFrames(45);
  return true;
}

// A guest's first entry: the park with the help over it, once the tables are in and the help
// has popped up.
bool CityWithHelp(EndToEndWorld& world)
{
  if (!LoginScreen(world)) {
    return false;
  }
  if (!world.Tap(QuorAccountManager::Existing()->guestBtn->gameObject().Name())) {
    return false;
  }
  if (!world.RunUntil([] {
        return EndToEndWorld::Shown("GameUIPark") && EndToEndWorld::Shown("GameUIHelp") && XmlManager::loadFinish;
      })) {
    return false;
  }
  world.RunFrames(45);
  return true;
}

// The panels of the phone, the album, the start-up tips and the share panel, made as the logo
// screen makes every panel, where the start-up's list does not hold them yet.
void EveryPanelMade()
{
  engine::UICamera* camera = engine::UICamera::Current();
  const std::pair<const char*, bool> panels[] = {{"GameUIPhone", GameUIPhone::instance() != nullptr},
                                                 {"GameUIPicture", GameUIPicture::instance() != nullptr},
                                                 {"ShowTipsPanel", ShowTipsPanel::instance() != nullptr},
                                                 {"FBPanel", FBPanel::instance() != nullptr}};
  for (const auto& [panel, exists] : panels) {
    if (exists || camera == nullptr) {
      continue;
    }
    const auto made = engine::Resources::LoadTemplate(std::string("layouts/") + panel);
    ASSERT_NE(made, nullptr) << panel;
    engine::GameObject* copy = made->Instantiate(&camera->gameObject());
    const engine::UIPanel* depth = copy->GetComponent<engine::UIPanel>();
    copy->transform().localPosition = {0, 0, static_cast<float>(depth != nullptr ? depth->depth : 0) * -400.0f};
    copy->SetName(panel);
    copy->SetActive(false);
  }
}

// Every request answered and the tweens of what opened run out.
bool Settled(EndToEndWorld& world)
{
  world.RunFrames(2);
  const bool answered = world.RunUntil([] { return !ConnectPanel::instance()->IsShow(); });
  world.RunFrames(45);
  return answered;
}

// The main city after its help, then what the player taps (or the text front end's calls).
std::function<bool(EndToEndWorld&)> InCity(std::vector<std::string> commands,
                                           std::function<void()> before = {})
{
  return [commands = std::move(commands), before = std::move(before)](EndToEndWorld& world) {
    if (!CityWithHelp(world) || !world.Tap("HelpClose") || !Settled(world)) {
      return false;
    }
    EveryPanelMade();
    if (before) {
      before();
    }
    for (const std::string& command : commands) {
      const std::string said = world.Command(command);
      if (!said.empty()) {
        ADD_FAILURE() << command << ": " << said;
        return false;
      }
      if (!Settled(world)) {
        return false;
      }
    }
    return true;
  };
}

template <typename Panel>
std::function<std::vector<const engine::GameObject*>()> PanelOf()
{
  return [] { return std::vector<const engine::GameObject*>{&Panel::instance()->gameObject()}; };
}

// A postcard of the sample tables the pet sent, not seen yet.
void APostcardArrived()
{
  NetData::playerData->mPhotoList->push_back(PostCard{.id = 21, .templateId = 300002, .read = 0, .pointId = 200003});
}

// A gift the player has not looked at yet.
void AGiftArrived()
{
  for (auto& [id, item] : NetData::playerData->mItemDic) {
    if (item.count > 0) {
      item.notReadCount = 1;
      return;
    }
  }
}

struct Screen {
  const char* name;
  // Brings the client to the screen, as far as a player would; false when it cannot.
  std::function<bool(EndToEndWorld&)> reach;
  // The objects of the screen whose widgets the probes look at.
  std::function<std::vector<const engine::GameObject*>()> own;
};

const std::vector<Screen> kScreens = {
    {"logo_update",
     [](EndToEndWorld& world) {
       if (!world.RunUntil([] { return LogoPanel::instance() != nullptr && LogoPanel::instance()->IsShow(); })) {
         return false;
       }
       // Half way through an update download, as the update step reports it.
       LogoPanel& panel = *LogoPanel::instance();
       panel.nowState = 4;
       panel.SetPrograss(37 * 1024 * 4, 100 * 1024 * 4);
       panel.Update();
       return true;
     },
     [] { return std::vector<const engine::GameObject*>{&LogoPanel::instance()->gameObject()}; }},
    {"logo_server_down",
     [](EndToEndWorld& world) {
       // The servers down from the start: the logo's notice line and the head tip tell the player.
       world.SetBackEndDown(true);
       return world.RunUntil([] {
         return ServerNotice::instance() != nullptr && ServerNotice::instance()->Telling() &&
                LogoPanel::instance() != nullptr && LogoPanel::instance()->IsShow();
       });
     },
     [] {
       return std::vector<const engine::GameObject*>{&LogoPanel::instance()->gameObject(),
                                                     &HeadTipsPanel::instance()->gameObject()};
     }},
    {"account_window", LoginScreen,
     [] {
       return std::vector<const engine::GameObject*>{QuorAccountManager::Existing()->gameObject().FindChild("Window")};
     }},
    {"login_panel",
     [](EndToEndWorld& world) {
       if (!LoginScreen(world)) {
         return false;
       }
       QuorAccountManager::Existing()->CloseTop();  // as the back button does
       world.RunFrames(2);
       return !QuorAccountManager::Existing()->IsRootShown();
     },
     [] { return std::vector<const engine::GameObject*>{&GameUILogin::instance()->gameObject()}; }},
    {"visitor_notice",
     [](EndToEndWorld& world) {
       if (!LoginScreen(world)) {
         return false;
       }
       QuorAccountManager::Existing()->CloseTop();  // as the back button does
       world.RunFrames(2);
       // The visitor button's first use of the day asks first, in a yes/no box.
       GameUILogin::instance()->LoginAuto();
       world.RunFrames(45);  // the box pops up with a scale tween
       return GameUIMessageBox::instance() != nullptr && GameUIMessageBox::instance()->IsShow();
     },
     [] { return std::vector<const engine::GameObject*>{&GameUIMessageBox::instance()->gameObject()}; }},
    {"city_help", CityWithHelp, PanelOf<GameUIHelp>()},
    {"park", InCity({}),
     [] {
       return std::vector<const engine::GameObject*>{&MainCity::instance()->gameObject(),
                                                     &GameUIPark::instance()->gameObject()};
     }},
    {"head_tip",
     [](EndToEndWorld& world) {
       if (!InCity({})(world)) {
         return false;
       }
       GameYTools::ShowHead(ServerNotice::kBackTextId, false, std::nullopt);
       world.RunFrames(5);
       return !HeadTipsPanel::instance()->Shown().empty();
     },
     [] {
       return std::vector<const engine::GameObject*>{&GameUIPark::instance()->gameObject(),
                                                     &HeadTipsPanel::instance()->gameObject()};
     }},
    {"park_settings", InCity({"tap ParkSet"}), PanelOf<GameUIPark>()},
    {"home", InCity({"tap ParkHome"}), PanelOf<GameUIHome>()},
    {"bag_out", InCity({"call GameUIBag.OpenOutBag"}), PanelOf<GameUIBag>()},
    {"bag_in", InCity({"tap ParkHome", "call GameUIBag.OpenBagIn"}), PanelOf<GameUIBag>()},
    {"shop", InCity({"call MainCity.CloseFunctionPanel", "call GameUIShop.ButtonOpen"}), PanelOf<GameUIShop>()},
    {"phone", InCity({"call GameUIPhone.RefreshData"}), PanelOf<GameUIPhone>()},
    {"album", InCity({"call MainCity.CloseFunctionPanel", "call GameUIPicture.ButtonOpen"}, APostcardArrived),
     PanelOf<GameUIPicture>()},
    {"photo_view", InCity({"call MainCity.CloseFunctionPanel", "call GameUIPicture.ButtonOpen", "tap PictureCell1"},
                          APostcardArrived),
     PanelOf<GameUIPicture>()},
    {"collection_book", InCity({"call MainCity.CloseFunctionPanel", "call GameUITujian.ButtonOpen"}),
     PanelOf<GameUITujian>()},
    {"mail", InCity({"call GameUIEmail.ButtonOpen"}), PanelOf<GameUIEmail>()},
    {"startup_tips", InCity({"call ShowTipsPanel.Show"}, AGiftArrived), PanelOf<ShowTipsPanel>()},
    {"startup_gifts", InCity({"call ShowTipsPanel.Show", "call ShowTipsPanel.ShowTips"}, AGiftArrived),
     PanelOf<ShowTipsPanel>()},
    {"startup_postcard", InCity({"call ShowTipsPanel.Show", "call ShowTipsPanel.ShowTips"}, APostcardArrived),
     PanelOf<ShowTipsPanel>()},
    {"share_panel", InCity({"call FBPanel.ButtonOpen"}), PanelOf<FBPanel>()},
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

bool Under(const engine::GameObject& object, const std::vector<const engine::GameObject*>& roots)
{
  for (const engine::GameObject* at = &object; at != nullptr; at = at->Parent()) {
    if (std::find(roots.begin(), roots.end(), at) != roots.end()) {
      return true;
    }
  }
  return false;
}

int Difference(Snapshot::Pixel a, Snapshot::Pixel b)
{
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

struct Drawn {
  const ScreenLayout::Entry* entry;
  std::string text;  // a label's or a canvas text's; empty for pictures
  engine::Color color;
};

class WindowScreensEndToEndTest : public ::testing::TestWithParam<Screen> {
protected:
  void SetUp() override
  {
    world.StartClient({"window.videoDriver=offscreen", "window.software=true", "window.audioDriver=dummy"}, true);
    ASSERT_NE(world.Client().Window(), nullptr);
  }

  engine::WindowFrontEnd& Window() { return *world.Client().Window(); }

  // The screen as it is now: laid out and drawn at once, outside the frame loop, so that what
  // the test set up is what is drawn. The backdrop is the same window with nothing on it.
  Snapshot Draw()
  {
    Window().Input().Poll();
    world.Engine().UpdateLayout();
    Window().Renderer().Draw(world.Engine().Layout());
    return Window().Window().ReadPixels();
  }
  Snapshot Backdrop()
  {
    const engine::ScreenLayout empty;
    Window().Renderer().Draw(empty);
    return Window().Window().ReadPixels();
  }

  std::vector<Drawn> OwnWidgets(const std::vector<const engine::GameObject*>& roots)
  {
    std::vector<Drawn> drawn;
    for (const ScreenLayout::Entry& entry : world.Engine().Layout().Entries()) {
      if (!entry.drawn || entry.alpha < 0.05f || entry.object == nullptr || !Under(*entry.object, roots)) {
        continue;
      }
      if (const auto* label = dynamic_cast<const engine::UILabel*>(entry.widget)) {
        drawn.push_back({&entry, label->text, label->color});
      } else if (const auto* text = dynamic_cast<const engine::Text*>(entry.widget)) {
        drawn.push_back({&entry, text->text, text->color});
      } else {
        drawn.push_back({&entry, "", {}});
        // A plate with its words on the same object: the words are looked at too.
        if (const auto* words = entry.object->GetComponent<engine::Text>(); words != nullptr && !words->text.empty()) {
          drawn.push_back({&entry, words->text, words->color});
        }
      }
    }
    return drawn;
  }

  static void Save(const Snapshot& frame, const std::string& name)
  {
    const std::filesystem::path folder = std::filesystem::path(LUMO_BINARY_DIR) / "window-shots";
    std::filesystem::create_directories(folder);
    frame.SavePng(folder / (name + ".png"));
  }

  // The share of a widget's picture that is not transparent (alpha of at least a half): the whole
  // rectangle for a placeholder, a canvas image or anything else without a picture of its own.
  static double OpaqueShare(const ScreenLayout::Entry& entry)
  {
    if (const auto* sprite = dynamic_cast<const engine::UISprite*>(entry.widget)) {
      return AtlasShare(sprite->atlas, sprite->spriteName);
    }
    if (const auto* image = dynamic_cast<const engine::Image*>(entry.widget); image != nullptr && !image->sprite) {
      return image->spriteName.empty() ? 1 : AtlasShare(image->atlas, image->spriteName);
    }
    if (const auto* texture = dynamic_cast<const engine::UITexture*>(entry.widget)) {
      if (const auto image = texture->MainTexture()) {
        return Share(*image, 0, 0, image->Width(), image->Height());
      }
    }
    return 1;
  }

  static double AtlasShare(const std::string& atlasPath, const std::string& name)
  {
    const auto atlas = engine::UIAtlas::Load(atlasPath);
    const engine::UIAtlas::Sprite* placed = atlas != nullptr ? atlas->Find(name) : nullptr;
    if (placed != nullptr && placed->placed && !placed->IsSliced()) {
      if (const auto image = Decoded(atlas->ImageFile())) {
        return Share(*image, placed->x, placed->y, placed->width, placed->height);
      }
    }
    return 1;
  }

  static std::shared_ptr<const engine::Texture2D> Decoded(const std::filesystem::path& file)
  {
    static std::map<std::filesystem::path, std::shared_ptr<const engine::Texture2D>> decoded;
    if (const auto found = decoded.find(file); found != decoded.end()) {
      return found->second;
    }
    const std::string bytes = lumo::test::ReadFile(file);
    auto image = std::make_shared<engine::Texture2D>(0, 0);
    image->LoadImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    return decoded[file] = image;
  }

  static double Share(const engine::Texture2D& image, int x0, int y0, int width, int height)
  {
    int opaque = 0;
    int all = 0;
    for (int y = y0; y < y0 + height && y < image.Height(); ++y) {
      for (int x = x0; x < x0 + width && x < image.Width(); ++x) {
        ++all;
        opaque += image.Pixels()[(static_cast<std::size_t>(y) * image.Width() + x) * 4 + 3] >= 128 ? 1 : 0;
      }
    }
    return all == 0 ? 1 : static_cast<double>(opaque) / all;
  }

  // Each picture covers most of its rectangle; each text has glyphs: pixels that stand out from
  // what most of its rectangle shows (the button or the field under it).
  void ExpectEveryWidgetDrawn(const Snapshot& frame, const Snapshot& backdrop, const std::vector<Drawn>& widgets)
  {
    for (const Drawn& widget : widgets) {
      const ScreenRect rect = widget.entry->rect.Intersect(widget.entry->clip);
      if (rect.Empty()) {
        continue;
      }
      const std::string what = widget.entry->object->Path() + (widget.text.empty() ? "" : " \"" + widget.text + "\"");
      std::vector<Snapshot::Pixel> pixels;
      int changed = 0;
      const int inset = widget.text.empty() ? 3 : 0;
      for (int y = static_cast<int>(rect.y) + inset; y < static_cast<int>(rect.y + rect.height) - inset; ++y) {
        for (int x = static_cast<int>(rect.x) + inset; x < static_cast<int>(rect.x + rect.width) - inset; ++x) {
          pixels.push_back(frame.At(x, y));
          changed += Difference(frame.At(x, y), backdrop.At(x, y)) > 10 ? 1 : 0;
        }
      }
      const int samples = static_cast<int>(pixels.size());
      if (widget.text.empty()) {
        // A drawn picture may be transparent around its shape: most of what it covers itself
        // must show, and a placeholder tile covers all of its rectangle.
        // A picture drawn empty on purpose (an empty sticker slot) has nothing to show.
        const double covered = OpaqueShare(*widget.entry);
        if (covered > 0) {
          EXPECT_GT(changed, static_cast<int>(samples * covered * 0.6)) << what << " does not show its picture";
        }
        continue;
      }
      std::map<std::uint32_t, int> counts;
      for (const Snapshot::Pixel& p : pixels) {
        ++counts[(static_cast<std::uint32_t>(p.r) << 16) | (static_cast<std::uint32_t>(p.g) << 8) | p.b];
      }
      const auto most = std::max_element(counts.begin(), counts.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; })->first;
      const Snapshot::Pixel ground{static_cast<std::uint8_t>(most >> 16), static_cast<std::uint8_t>(most >> 8),
                                   static_cast<std::uint8_t>(most), 255};
      const auto ink = std::count_if(pixels.begin(), pixels.end(),
                                     [&](const Snapshot::Pixel& p) { return Difference(p, ground) > 40; });
      EXPECT_GT(ink, 4) << what << " shows no glyphs";
    }
  }

  EndToEndWorld world;
};

TEST_P(WindowScreensEndToEndTest, TheScreenShowsEveryWidgetWithItsGlyphsAndStaysWholeWhenResized)
{
  const Screen& screen = GetParam();
  ASSERT_TRUE(screen.reach(world)) << "the client did not reach " << screen.name;
  const std::vector<const engine::GameObject*> roots = screen.own();

  const Snapshot frame = Draw();
  Save(frame, screen.name);
  const std::vector<Drawn> widgets = OwnWidgets(roots);
  ASSERT_GE(widgets.size(), 3u) << "a screen of a few widgets at least";
  ExpectEveryWidgetDrawn(frame, Backdrop(), widgets);
  EXPECT_TRUE(Window().Renderer().Texts().MissingGlyphs().empty()) << "no text drawn as boxes";

  for (const auto& [width, height] : {std::pair{800, 600}, {1920, 1080}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Window().Window().Resize(width, height);
    const Snapshot resized = Draw();
    ASSERT_EQ(resized.width, width);
    Save(resized, std::string(screen.name) + "_" + std::to_string(width) + "x" + std::to_string(height));
    const auto screenRect = ScreenRect{0, 0, static_cast<float>(width), static_cast<float>(height)};
    const std::vector<Drawn> laid = OwnWidgets(roots);
    EXPECT_EQ(laid.size(), widgets.size());
    for (const Drawn& widget : laid) {
      // What a scroll view clips away is not shown: only what shows must stay inside.
      const ScreenRect rect = widget.entry->rect.Intersect(widget.entry->clip);
      if (rect.Empty()) {
        continue;
      }
      const bool backdrop = rect.Intersect(screenRect) == screenRect;
      const bool inside = rect.x >= -0.5f && rect.y >= -0.5f && rect.x + rect.width <= width + 0.5f &&
                          rect.y + rect.height <= height + 0.5f;
      EXPECT_TRUE(backdrop || inside) << widget.entry->object->Path() << " leaves the window";
    }
    ExpectEveryWidgetDrawn(resized, Backdrop(), laid);
  }
  Window().Window().Resize(1280, 720);
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowScreensEndToEndTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& row) { return std::string(row.param.name); });

}  // namespace
