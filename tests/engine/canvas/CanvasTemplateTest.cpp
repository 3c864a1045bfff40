/*
 * Builds a whole login window from a JSON template and checks what comes out: bound properties and
 * references, button operations found by name, the text description and the stacked layout. The
 * constructor registers the component types and instantiates the template, so each test starts
 * with a fresh tree under root and reaches its widgets by path through At. Tests then change that
 * tree directly, by a click, a toggle or a switched-off object, and look at the result without
 * running a frame. Failures that should only be reported are looked up in the fixture's log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/RectSize.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Template.h"
#include "engine/render/TextRenderer.h"
#include "support/EngineFixture.h"

namespace {

// A window script whose operations the template's buttons name.
class LoginPage : public engine::Component {
public:
  // Written by OnLogin and by the listener a test adds, so a single list shows the order in which
  // they ran.
  std::vector<std::string> calls;
  void OnLogin() { calls.push_back("login"); }
  const engine::MethodTable& Methods() const override
  {
    // Built on the first call and shared by every LoginPage. The string is the name a template
    // uses after the dot, as in "LoginPage.OnLogin", so it has to match the onClick value in
    // kWindow.
    static const auto table = engine::MethodTable::Of<LoginPage>({{"OnLogin", &LoginPage::OnLogin}});
    return table;
  }
};

// The tests depend on what is left out here as much as on what is given: Password has no width, so
// that the default shows, and the two buttons have no RectSize, so that the layout meets children
// without a height. Both input fields refer to a child called "Text", each meaning its own.
constexpr const char* kWindow = R"({
  "name": "Window",
  "components": [ { "type": "Canvas", "props": { "sortingOrder": 5 } },
                  { "type": "CanvasScaler", "props": { "referenceWidth": 1280, "referenceHeight": 720 } },
                  { "type": "LoginPage" } ],
  "children": [
    { "name": "Login", "components": [ { "type": "LayoutGroup", "props": { "spacing": 2 } },
                                       { "type": "CanvasGroup", "props": { "alpha": 0.5 } } ],
      "children": [
        { "name": "Account", "components": [
            { "type": "RectSize", "props": { "width": 400, "height": 67 } },
            { "type": "InputField", "props": { "placeholder": "name", "characterLimit": 12 },
              "refs": { "textComponent": "Text" } } ],
          "children": [ { "name": "Text", "components": [ { "type": "Text" } ] } ] },
        { "name": "Password", "components": [
            { "type": "RectSize", "props": { "height": 67 } },
            { "type": "InputField", "props": { "text": "secret", "contentType": "Password" },
              "refs": { "textComponent": "Text" } } ],
          "children": [ { "name": "Text", "components": [ { "type": "Text" } ] } ] },
        { "name": "ShowPwd", "components": [
            { "type": "RectSize", "props": { "height": 40 } },
            { "type": "Toggle", "props": { "isOn": false, "normalColor": [1, 1, 1, 1],
                                           "highlightedColor": [0.5, 0.5, 0.5, 1] },
              "refs": { "graphic": "Checkmark" } } ],
          "children": [ { "name": "Checkmark",
                          "components": [ { "type": "Image", "props": { "color": [0, 1, 0, 1] } } ] } ] },
        { "name": "LoginBtn", "components": [
            { "type": "Button", "props": { "onClick": "LoginPage.OnLogin" } } ],
          "children": [ { "name": "Label",
                          "components": [ { "type": "Text", "props": { "text": "Log in" } } ] } ] },
        { "name": "GuestBtn", "components": [ { "type": "Button", "props": { "interactable": false } } ] }
      ] } ] })";

struct CanvasTemplateTest : ::testing::Test, lumo::test::EngineFixture {
  // The template names its components by string, so the types are registered before it is
  // instantiated. LoginPage exists only in this test and needs its own registration.
  CanvasTemplateTest()
  {
    engine::RegisterEngineComponents();
    engine::ComponentRegistry::Instance().Register<LoginPage>("LoginPage");
    root = engine::Template::Parse(kWindow, "window")->Instantiate();
  }

  // An empty path means the root itself, which FindChild is not asked for. Other paths go down
  // from the root without naming it, so "Login/Account" is right and "Window/Login/Account" is
  // not.
  template <class T>
  T& At(const char* path)
  {
    engine::GameObject* object = path[0] == '\0' ? root : root->FindChild(path);
    EXPECT_NE(object, nullptr) << path;
    T* component = object == nullptr ? nullptr : object->GetComponent<T>();
    EXPECT_NE(component, nullptr) << path;
    return *component;
  }

  engine::GameObject* root = nullptr;
};

TEST_F(CanvasTemplateTest, TemplateBindsPropsAndRefsOfEveryWidget)
{
  EXPECT_EQ(At<engine::Canvas>("").sortingOrder, 5);
  EXPECT_EQ(At<engine::CanvasScaler>("").referenceResolution, (engine::Vector2{1280, 720}));
  EXPECT_FLOAT_EQ(At<engine::LayoutGroup>("Login").spacing, 2);
  EXPECT_FLOAT_EQ(At<engine::CanvasGroup>("Login").alpha, 0.5f);
  EXPECT_FLOAT_EQ(At<engine::RectSize>("Login/Account").width, 400);
  EXPECT_FLOAT_EQ(At<engine::RectSize>("Login/Password").width, 100) << "unbound props keep their default";

  auto& account = At<engine::InputField>("Login/Account");
  EXPECT_EQ(account.placeholder, "name");
  EXPECT_EQ(account.characterLimit, 12);
  EXPECT_EQ(account.contentType, engine::InputField::ContentType::Standard);
  // Compares addresses, not contents: Password has a child of the same name, and a reference bound
  // to that one would be wrong.
  EXPECT_EQ(account.textComponent.Get(), &At<engine::Text>("Login/Account/Text"));
  EXPECT_EQ(account.textComponent->text, "name") << "the label shows the placeholder from the start";

  auto& password = At<engine::InputField>("Login/Password");
  EXPECT_EQ(password.contentType, engine::InputField::ContentType::Password);
  EXPECT_EQ(password.Text(), "secret");
  // One asterisk for each of the six characters of "secret", while Text() above still returns the
  // real value.
  EXPECT_EQ(password.textComponent->text, "******");

  auto& toggle = At<engine::Toggle>("Login/ShowPwd");
  EXPECT_EQ(toggle.graphic.Get(), &At<engine::Image>("Login/ShowPwd/Checkmark"));
  EXPECT_EQ(toggle.highlightedColor, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(toggle.graphic->color, (engine::Color{0, 1, 0, 1}));
  EXPECT_FALSE(toggle.graphic->enabled()) << "an off toggle hides its check mark from the start";

  EXPECT_FALSE(At<engine::Button>("Login/GuestBtn").interactable);
}

TEST_F(CanvasTemplateTest, OnClickRunsTheNamedOperationAfterTheListeners)
{
  auto& page = At<LoginPage>("");
  auto& button = At<engine::Button>("Login/LoginBtn");
  button.AddListener([&] { page.calls.push_back("listener"); });
  button.Click();
  EXPECT_EQ(page.calls, (std::vector<std::string>{"listener", "login"}));

  // The part before the dot is the component type looked for above the button. LoginPage was found
  // on the root, two levels up; no object there has a Nobody.
  button.onClick = "Nobody.OnLogin";
  button.Click();
  EXPECT_TRUE(log.Contains("no Nobody above")) << "an operation with no target is logged, not thrown";
}

TEST_F(CanvasTemplateTest, BadContentTypeIsLoggedAndLeavesTheDefault)
{
  // A tree of its own, apart from the window. The bad value must not stop the component from being
  // created, or GetComponent would find no field to check.
  auto* field = engine::Template::Parse(R"({ "name": "F", "components": [
      { "type": "InputField", "props": { "contentType": "Secret" } } ] })",
                                        "field")
                    ->Instantiate()
                    ->GetComponent<engine::InputField>();
  EXPECT_EQ(field->contentType, engine::InputField::ContentType::Standard);
  EXPECT_TRUE(log.Contains("content type \"Secret\""));
}

TEST_F(CanvasTemplateTest, DescribeShowsWidgetsAndHidesADisabledCanvas)
{
  // Switched on first, as the template starts the toggle off with its check mark disabled.
  At<engine::Toggle>("Login/ShowPwd").SetIsOn(true);
  // Two spaces of indent for each level below the window. Components with nothing to tell, such as
  // the layout group and the canvas group, leave no trace, so Login is a bare name.
  const std::vector<std::string> expected = {
      "Window [canvas order 5]",
      "  Login",
      "    Account [input placeholder \"name\"]",
      "      Text \"name\"",
      "    Password [input \"******\"]",
      "      Text \"******\"",
      "    ShowPwd [toggle on]",
      "      Checkmark",
      "    LoginBtn [button]",
      "      Label \"Log in\"",
      "    GuestBtn [button, disabled]",
  };
  EXPECT_EQ(engine::TextRenderer::Describe(*root), expected);
  // Kept apart from the exact list, so that the rule still holds if the expected lines are edited.
  for (const std::string& line : engine::TextRenderer::Describe(*root)) {
    EXPECT_EQ(line.find("secret"), std::string::npos) << "a password never shows in clear: " << line;
  }

  // Only the root's canvas is disabled. The button itself is untouched, yet it no longer counts as
  // shown, because that depends on the canvas above it.
  At<engine::Canvas>("").SetEnabled(false);
  EXPECT_TRUE(engine::TextRenderer::Describe(*root).empty());
  EXPECT_FALSE(engine::Canvas::IsShownOnCanvas(*root->FindChild("Login/LoginBtn")));
}

TEST_F(CanvasTemplateTest, LayoutStacksActiveChildrenByHeight)
{
  auto& layout = At<engine::LayoutGroup>("Login");
  // An inactive child must give up both its height of 67 and its spacing, so ShowPwd moves up to
  // directly below Account.
  root->FindChild("Login/Password")->SetActive(false);
  layout.Layout();
  // Children are placed downwards, so offsets are negative: 0, -69, -111 and -113. The last step
  // is the spacing alone, because LoginBtn has no height.
  auto y = [&](const char* path) { return root->FindChild(path)->transform().localPosition.y; };
  EXPECT_FLOAT_EQ(y("Login/Account"), 0);
  EXPECT_FLOAT_EQ(y("Login/ShowPwd"), -(67 + 2));
  EXPECT_FLOAT_EQ(y("Login/LoginBtn"), -(67 + 2 + 40 + 2));
  EXPECT_FLOAT_EQ(y("Login/GuestBtn"), -(67 + 2 + 40 + 2 + 0 + 2))
      << "a child without a size takes no height";
  // Four active children have three gaps between them and none after the last: 67 + 40 + 3 * 2 =
  // 113.
  EXPECT_FLOAT_EQ(layout.ContentHeight(), 67 + 2 + 40 + 2 + 0 + 2 + 0);
}

}  // namespace
