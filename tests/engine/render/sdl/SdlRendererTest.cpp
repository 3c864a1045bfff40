// The window back end drawing both kits into a real (offscreen) window, checked by the pixels.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/input/BoxCollider.h"
#include "engine/io/Resources.h"
#include "engine/render/GuiDraws.h"
#include "engine/ui/UIInput.h"
#include "engine/canvas/RectSize.h"
#include "engine/ui/UILabel.h"
#include "support/TestSupport.h"
#include "support/WindowWorld.h"

namespace {

using engine::ScreenRect;
using engine::Snapshot;
using lumo::test::Difference;
using lumo::test::WindowWorld;

struct SdlRendererTest : ::testing::Test, WindowWorld {
  engine::UILabel* Label(engine::GameObject* parent, const std::string& text, int fontSize, float x = 0, float y = 0)
  {
    engine::GameObject* object = engine::GameObject::Create("Label", parent);
    object->transform().localPosition = {x, y, 0};
    auto* label = object->AddComponent<engine::UILabel>();
    label->text = text;
    label->fontSize = fontSize;
    return label;
  }
  // Reads the layout of the last frame without running a new one, so call it after Frame. Find
  // gives null for a widget that was not laid out, so the widget must have been shown in that
  // frame.
  const engine::ScreenLayout::Entry& Laid(const engine::Component& widget) const
  {
    return *engine.Layout().Find(widget.gameObject());
  }
  // A plain sprite (no picture needed) of one colour.
  engine::UISprite* Plain(engine::GameObject* parent, int size, float x, float y, engine::Color color, int depth = 0)
  {
    engine::UISprite* sprite = Sprite(parent, "Plain", size, size, x, y, depth);
    sprite->spriteName = "white";
    sprite->color = color;
    return sprite;
  }
};

TEST_F(SdlRendererTest, EveryWidgetOfBothKitsDrawsInsideItsRectangleAndNothingElseChanges)
{
  engine::GameObject* panel = Panel("Panel", 0);
  engine::UISprite* tile = Sprite(panel, "Tile", 120, 80, -400, 200);
  tile->atlas = "Atlas/NewMainAtlas";
  tile->spriteName = "zuanshi";  // no picture here: the placeholder
  engine::UILabel* latin = Label(panel, "Lumo", 40, 0, 200);
  engine::UILabel* chinese = Label(panel, "购买成功", 32, 0, 100);
  engine::GameObject* card = CanvasButton(CanvasRoot("Window", 1), "Card", 300, 120, 300, -150);
  card->GetComponent<engine::Image>()->color = {0.98f, 0.6f, 0.25f, 1};
  auto* caption = engine::GameObject::Create("Caption", card)->AddComponent<engine::Text>();
  caption->text = "登录";
  caption->color = engine::Color::White();

  const Snapshot frame = Frame();
  for (const engine::Component* widget : std::initializer_list<const engine::Component*>{tile, latin, chinese}) {
    const ScreenRect& rect = Laid(*widget).rect;
    // Glyphs leave much of their rectangle empty, so a tenth of its area is enough to prove that
    // something was drawn.
    EXPECT_GT(Drawn(frame, rect), static_cast<int>(rect.width * rect.height / 10)) << widget->gameObject().Name();
  }
  const ScreenRect cardRect = Laid(*card->GetComponent<engine::Image>()).rect;
  // Pixels within 16 of the edge are left out of the count and of the expected area (32 off both
  // side lengths), so just the plain inside has to be filled.
  EXPECT_GT(Drawn(frame, cardRect, 16), static_cast<int>((cardRect.width - 32) * (cardRect.height - 32) * 0.98f))
      << "an image without a sprite fills its rectangle with its colour";
  // The caption's white glyphs on the orange card.
  const ScreenRect captionRect = Laid(*caption).rect;
  // Counts near-white pixels: the card is orange, so these come from the caption. Softened glyph
  // edges mix with the orange and may miss the limit, hence the low total asked for.
  int white = 0;
  for (int y = static_cast<int>(captionRect.y); y < static_cast<int>(captionRect.y + captionRect.height); ++y) {
    for (int x = static_cast<int>(captionRect.x); x < static_cast<int>(captionRect.x + captionRect.width); ++x) {
      white += Difference(frame.At(x, y), {255, 255, 255, 255}) < 30 ? 1 : 0;
    }
  }
  EXPECT_GT(white, 20);
  EXPECT_TRUE(front.Renderer().Texts().MissingGlyphs().empty());
  for (const engine::Vector2 corner : {engine::Vector2{5, 5}, {1275, 715}, {5, 715}, {1275, 5}}) {
    // Pixels far from the widgets must equal the backdrop exactly, with no tolerance.
    EXPECT_EQ(frame.At(static_cast<int>(corner.x), static_cast<int>(corner.y)),
              backdrop.At(static_cast<int>(corner.x), static_cast<int>(corner.y)));
  }
}

TEST_F(SdlRendererTest, AtlasSpritesDrawTheirPictureWholeOrSlicedAndAPlaceholderWithoutOne)
{
  // A sheet of two sprites: a red square and a 16 x 16 frame (blue rim of 4, green middle).
  lumo::test::TempDir resources;
  std::filesystem::create_directories(resources / "Atlas");
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(sheet, nullptr);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      // The rim test is meant for the second sprite, which begins at x 16: its green middle is x
      // 20..27, y 4..11. Columns below 16 also pass it, but are made red first.
      const bool rim = x < 20 || x >= 28 || y < 4 || y >= 12;
      const Uint32 colour = x < 16 ? SDL_MapRGBA(sheet->format, 255, 0, 0, 255)
                            : rim  ? SDL_MapRGBA(sheet->format, 0, 0, 255, 255)
                                   : SDL_MapRGBA(sheet->format, 0, 255, 0, 255);
      // pitch is the row length in bytes; divided by 4 it counts 32-bit pixels, which keeps the
      // index right if rows are padded.
      static_cast<Uint32*>(sheet->pixels)[y * sheet->pitch / 4 + x] = colour;
    }
  }
  ASSERT_EQ(IMG_SavePNG(sheet, (resources / "Atlas" / "Test_sheet.png").string().c_str()), 0);
  SDL_FreeSurface(sheet);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a frame needs the atlas.
  std::ofstream(resources / "Atlas" / "Test.json")
      << R"({"kind": "atlas", "image": "Test_sheet.png", "imageWidth": 32, "imageHeight": 16, "sprites": [
            {"name": "red", "x": 0, "y": 0, "width": 16, "height": 16},
            {"name": "frame", "x": 16, "y": 0, "width": 16, "height": 16, "border": [4, 4, 4, 4]},
            {"name": "undrawn", "width": 16, "height": 16}]})";
  engine::Resources::AddFolder(resources.Path());

  engine::GameObject* panel = Panel("Panel", 0);
  const auto sprite = [&](const char* name, int width, int height, float x) {
    engine::UISprite* made = Sprite(panel, name, width, height, x, 0);
    made->atlas = "Atlas/Test";
    made->spriteName = name;
    return made;
  };
  sprite("red", 100, 100, -300);
  sprite("frame", 300, 100, 100);
  engine::UISprite* undrawn = sprite("undrawn", 100, 100, 400);
  const Snapshot frame = Frame();
  EXPECT_EQ(frame.At(340, 360), (Snapshot::Pixel{255, 0, 0, 255})) << "the picture, scaled to the widget";
  // The frame spans x 590..890, y 310..410: its rim keeps 4 pixels, its middle stretches.
  EXPECT_EQ(frame.At(740, 360), (Snapshot::Pixel{0, 255, 0, 255}));
  // Two pixels in from the left edge, inside the 4 pixel rim.
  EXPECT_EQ(frame.At(592, 360), (Snapshot::Pixel{0, 0, 255, 255}));
  // Ten pixels in. Stretched as a whole, 16 to 300, the rim would be 4 * 300 / 16 = 75 wide and
  // this point blue.
  EXPECT_EQ(frame.At(600, 360), (Snapshot::Pixel{0, 255, 0, 255})) << "a stretched rim would reach here";
  EXPECT_EQ(frame.At(740, 312), (Snapshot::Pixel{0, 0, 255, 255}));
  // The same holds downwards: a stretched rim would be 4 * 100 / 16 = 25 high, so 10 down would be
  // blue.
  EXPECT_EQ(frame.At(740, 320), (Snapshot::Pixel{0, 255, 0, 255}));
  const ScreenRect placeholder = Laid(*undrawn).rect;
  EXPECT_GT(Drawn(frame, placeholder, 10), static_cast<int>((placeholder.width - 20) * (placeholder.height - 20) * 0.9f))
      << "a sprite the sheet lacks is a placeholder tile";

  // A canvas image names its picture the same way, tinted by its colour; one the sheet lacks
  // stays a plain rectangle of its colour.
  engine::GameObject* canvas = CanvasRoot("Window", 1);
  // y -200 puts the images' centres at 360 + 200 = 560, below the panel's sprites, which stay on
  // the screen.
  const auto image = [&](const char* name, float width, float x, engine::Color color) {
    engine::Image* made = CanvasButton(canvas, name, width, 100, x, -200)->GetComponent<engine::Image>();
    made->atlas = "Atlas/Test";
    made->spriteName = name;
    made->color = color;
    return made;
  };
  image("red", 100, -300, engine::Color::White());
  image("frame", 300, 100, {1, 1, 1, 1});
  image("missing", 100, 400, {0, 0, 0, 1});
  const Snapshot canvasFrame = Frame();
  EXPECT_EQ(canvasFrame.At(340, 560), (Snapshot::Pixel{255, 0, 0, 255}));
  EXPECT_EQ(canvasFrame.At(740, 560), (Snapshot::Pixel{0, 255, 0, 255}));
  EXPECT_EQ(canvasFrame.At(592, 560), (Snapshot::Pixel{0, 0, 255, 255})) << "the rim keeps its 4 pixels";
  EXPECT_EQ(canvasFrame.At(600, 560), (Snapshot::Pixel{0, 255, 0, 255}));
  EXPECT_EQ(canvasFrame.At(1040, 560), (Snapshot::Pixel{0, 0, 0, 255}));
  // The folder list is static and the temporary folder goes away with this test, so it must not
  // stay in the list.
  engine::Resources::ClearFolders();
}

TEST_F(SdlRendererTest, WrappedChineseNeverStartsALineWithClosingPunctuation)
{
  engine::SdlTextCache& texts = front.Renderer().Texts();
  // Five characters fit a line exactly: the comma after them takes the fifth down with it.
  const int five = texts.LineWidth("看看宠物呀", 24);
  // The fifth character moves down with the comma, leaving four on the first line; the second is
  // then full with five, and one remains.
  EXPECT_EQ(texts.Lines("看看宠物呀，给它改名", 24, five), "看看宠物\n呀，给它改\n名");
  EXPECT_EQ(texts.Lines("看看宠物呀给它改名字", 24, five), "看看宠物呀\n给它改名字");
  for (const char* text : {"旅行：旅行包里有吃的。宠物就会出门旅行！用手机看它走到哪里？等它寄回明信片、", "好。好。好。好。好。"}) {
    const std::string lines = texts.Lines(text, 24, five);
    // Looks at the start of each line after a break. The marks take several bytes in UTF-8, so a
    // whole mark's length is compared, not one char.
    for (std::size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at + 1)) {
      for (const char* closing : {"，", "。", "！", "？", "、", "："}) {
        EXPECT_NE(lines.compare(at + 1, std::string_view(closing).size(), closing), 0) << lines;
      }
    }
  }
  // Latin text breaks at the space, which is dropped. The 4 spare pixels are too few for another
  // word.
  EXPECT_EQ(texts.Lines("Home sweet home", 24, texts.LineWidth("Home sweet", 24) + 4), "Home sweet\nhome");
}

TEST_F(SdlRendererTest, AOneLineBoxNarrowsItsTextAndAPlateShowsTheWordsOnIt)
{
  engine::UILabel* tile = Label(Panel("Panel", 0), "Odds and ends", 18, -300, 0);
  // One line of size 18 fits into a height of 22, two do not, so the text must be squeezed into
  // the width of 60 instead of wrapped.
  tile->width = 60;
  tile->height = 22;
  engine::GameObject* tip = engine::GameObject::Create("Tip", CanvasRoot("Tips", 5));
  tip->transform().localPosition = {200, 0, 0};
  // Image and Text sit on the same object and share the rectangle RectSize gives, 300 x 48; the
  // image has to be drawn first or it would hide the words.
  tip->AddComponent<engine::Image>()->color = {0.33f, 0.23f, 0.2f, 0.9f};
  auto* size = tip->AddComponent<engine::RectSize>();
  size->width = 300;
  size->height = 48;
  auto* words = tip->AddComponent<engine::Text>();
  words->text = "已重新连接服务器";
  words->color = engine::Color::White();

  const Snapshot frame = Frame();
  const ScreenRect rect = Laid(*tile).rect;
  EXPECT_GT(Drawn(frame, rect), 20) << "the words are drawn";
  // Strips left, right, above and below the box: a pixel drawn in one of them means that the text
  // ran over.
  for (const ScreenRect& beside : {ScreenRect{rect.x - 40, rect.y - 6, 40, rect.height + 12},
                                   ScreenRect{rect.x + rect.width, rect.y - 6, 40, rect.height + 12},
                                   ScreenRect{rect.x, rect.y - 12, rect.width, 12},
                                   ScreenRect{rect.x, rect.y + rect.height, rect.width, 12}}) {
    EXPECT_EQ(Drawn(frame, beside), 0) << "on one line within its box";
  }
  const ScreenRect plate = Laid(*words).rect;
  int white = 0;
  for (int y = static_cast<int>(plate.y); y < static_cast<int>(plate.y + plate.height); ++y) {
    for (int x = static_cast<int>(plate.x); x < static_cast<int>(plate.x + plate.width); ++x) {
      white += Difference(frame.At(x, y), {255, 255, 255, 255}) < 40 ? 1 : 0;
    }
  }
  EXPECT_GT(white, 40) << "the plate's own words over it";
}

TEST_F(SdlRendererTest, DepthAlphaClippingAndAngleComeFromTheLayout)
{
  engine::GameObject* low = Panel("Low", 0);
  engine::GameObject* high = Panel("High", 1);
  Plain(low, 200, -200, 0, {1, 0, 0, 1});
  engine::UISprite* over = Plain(high, 200, -150, 0, {0, 0, 1, 1});
  Snapshot frame = Frame();
  // Red spans x 340..540 and blue x 390..590: 470 lies in both, 360 in red alone.
  EXPECT_EQ(frame.At(470, 360), (Snapshot::Pixel{0, 0, 255, 255})) << "the deeper panel draws on top";
  EXPECT_EQ(frame.At(360, 360), (Snapshot::Pixel{255, 0, 0, 255}));

  over->color.a = 0.5f;
  frame = Frame();
  const Snapshot::Pixel mixed = frame.At(470, 360);
  // Half blue over red: 255 * 0.5 = 127.5 in both channels, with a margin for rounding.
  EXPECT_NEAR(mixed.r, 128, 3);
  EXPECT_NEAR(mixed.b, 128, 3);
  // A panel of a later render queue draws over a deeper one (touches still go by depth).
  low->GetComponent<engine::UIPanel>()->renderQueue = 5100;
  frame = Frame();
  EXPECT_EQ(frame.At(470, 360), (Snapshot::Pixel{255, 0, 0, 255}));
  // The queue goes back first; otherwise red would cover blue anyway and the alpha check would
  // prove nothing.
  low->GetComponent<engine::UIPanel>()->renderQueue = 3000;
  high->GetComponent<engine::UIPanel>()->alpha = 0;
  frame = Frame();
  EXPECT_EQ(frame.At(470, 360), (Snapshot::Pixel{255, 0, 0, 255})) << "a panel of alpha 0 shows nothing";

  engine::GameObject* clipped = Panel("Clipped", 2);
  auto* clip = clipped->GetComponent<engine::UIPanel>();
  clip->clipWidth = 100;
  clip->clipHeight = 100;
  clipped->transform().localPosition = {300, 0, 0};
  Plain(clipped, 300, 0, 0, {0, 1, 0, 1});
  frame = Frame();
  EXPECT_EQ(frame.At(940, 360), (Snapshot::Pixel{0, 255, 0, 255}));
  // The sprite spans x 790..1090 but the clip window just 890..990, so x 1000 is within the sprite
  // and outside the window.
  EXPECT_EQ(frame.At(1000, 360), backdrop.At(1000, 360)) << "outside the clip rectangle nothing is drawn";

  engine::UISprite* turned = Plain(Panel("Turned", 3), 200, 300, 250, {0, 0, 0, 1});
  turned->gameObject().transform().localEulerAngles.z = 45;
  frame = Frame();
  const ScreenRect box = Laid(*turned).rect;
  EXPECT_EQ(frame.At(static_cast<int>(box.Centre().x), static_cast<int>(box.Centre().y)), (Snapshot::Pixel{0, 0, 0, 255}));
  // The box is the square before turning, 200 a side. Four pixels in from its corner is 96 + 96 =
  // 192 from the centre, counted along the axes, and the turned square reaches 100 * sqrt(2),
  // about 141.
  EXPECT_EQ(frame.At(static_cast<int>(box.x) + 4, static_cast<int>(box.y) + 4),
            backdrop.At(static_cast<int>(box.x) + 4, static_cast<int>(box.y) + 4))
      << "a square turned by 45 degrees leaves its box's corners empty";
}

TEST_F(SdlRendererTest, TheFontHasAGlyphForEveryCharacterOfTheGamesTexts)
{
  // Every text the game can show in Chinese or English: its language tables and the SDK's own.
  std::size_t lines = 0;
  for (const char* file : {"data/tables/language_zh-cn.xml", "data/tables/language_zh-hk.xml",
                           "data/tables/language_en-ww.xml", "data/sdk/QuorLanguage.txt"}) {
    std::ifstream in(lumo::test::SourceDir() / file);
    ASSERT_TRUE(in) << file;
    for (std::string line; std::getline(in, line); ++lines) {
      // Whole lines go in as they stand, markup included. Get is called for its effect on the list
      // of missing glyphs, which gathers over the four files.
      front.Renderer().Texts().Get(line, {});
    }
  }
  // Guards against files that open but are empty, with which the glyph check would pass on
  // nothing.
  EXPECT_GT(lines, 100u);
  EXPECT_TRUE(front.Renderer().Texts().MissingGlyphs().empty())
      << front.Renderer().Texts().MissingGlyphs().size() << " characters would show as boxes";
}

TEST_F(SdlRendererTest, AFocusedInputShowsItsTextMaskedWhereAskedAndAFadeCoversAll)
{
  engine::GameObject* field = engine::GameObject::Create("Password", Panel("Panel", 0));
  auto* input = field->AddComponent<engine::UIInput>();
  auto* box = field->AddComponent<engine::BoxCollider>();
  box->width = 320;
  box->height = 48;
  input->isPassword = true;
  const ScreenRect rect{480, 336, 320, 48};
  const int empty = Drawn(Frame(), rect);
  EXPECT_GT(empty, static_cast<int>(rect.width * rect.height / 2)) << "the field's box is drawn";
  input->value = "secret";
  const Snapshot typed = Frame();
  // The text's dark glyphs are in the left part of the field, the right part stays plain.
  int dark = 0;
  // Stays 10 pixels inside the field's left, top and bottom edges, so that a border there cannot
  // count as text.
  for (int x = 490; x < 640; ++x) {
    for (int y = 346; y < 374; ++y) {
      dark += typed.At(x, y).r < 140 ? 1 : 0;
    }
  }
  EXPECT_GT(dark, 30);
  EXPECT_EQ(typed.At(780, 360), Frame().At(780, 360));

  // GuiDraws is static, so drawing is begun afresh here and again once the frame is taken; the
  // black must not reach a later frame.
  engine::GuiDraws::BeginFrame();
  engine::GuiDraws::DrawTexture({0, 0, 1280, 720}, {0, 0, 0, 1});
  const Snapshot faded = Frame();
  engine::GuiDraws::BeginFrame();
  for (const auto& [x, y] : {std::pair{0, 0}, {640, 360}, {1279, 719}}) {
    EXPECT_EQ(faded.At(x, y), (Snapshot::Pixel{0, 0, 0, 255}));
  }
}

TEST_F(SdlRendererTest, AFramePresentedOnRequestIsKeptAndSavesAsAPng)
{
  Plain(Panel("Panel", 0), 100, 0, 0, {0, 0.5f, 1, 1});
  // The request has to come before the frame, as the renderer keeps the picture of the next one
  // presented. Taking it leaves nothing for a second call.
  front.Renderer().CaptureNextFrame();
  Frames(1);
  std::optional<Snapshot> shot = front.Renderer().TakeCapture();
  ASSERT_TRUE(shot.has_value());
  EXPECT_FALSE(front.Renderer().TakeCapture().has_value()) << "one capture per request";
  // 0.5 of 255 is 127.5, which ends up as 128.
  EXPECT_EQ(shot->At(640, 360), (Snapshot::Pixel{0, 128, 255, 255}));

  lumo::test::TempDir dir;
  const auto file = dir / "frame.png";
  shot->SavePng(file);
  // Read back through SDL_image to show that the file on disk is a readable picture of the full
  // size.
  SDL_Surface* read = IMG_Load(file.string().c_str());
  ASSERT_NE(read, nullptr) << IMG_GetError();
  EXPECT_EQ(read->w, 1280);
  EXPECT_EQ(read->h, 720);
  SDL_FreeSurface(read);
  // Folders that do not exist are not made; the failure is thrown rather than passed over.
  EXPECT_THROW(shot->SavePng(dir / "no" / "such" / "folder" / "frame.png"), engine::EngineError);
}

}  // namespace
