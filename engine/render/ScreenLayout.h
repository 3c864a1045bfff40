#pragma once
// Where everything the UI shows lies on the screen, laid out once per frame by the engine
// (after LateUpdate and the GUI pass, before render); the render back end draws it and the
// next frame's touches are hit-tested against it, so what is seen and where a tap lands agree.
//
// Owns its entries. An entry's raw pointers (`object`, `widget`) are valid until the world
// changes shape (SceneManager::WorldVersion) or the next Update; `handle` may be kept longer.
// Main thread only. Bad data never throws: a widget without a size has an empty rectangle.
//
// Two kits share the screen. The widget kit (UIRoot, UIPanel, UIWidget ...) is scaled by its
// UI root to the screen height (manualHeight units from top to bottom), its origin in the middle
// of the screen; objects outside a UI root are scaled as by the first UI root. Its widgets draw
// by panel depth, then widget depth, then tree order. Canvases (Canvas, RectSize, Image, Text
// ...) are overlays: every shown canvas draws over every widget of the widget kit, canvases by
// their sortingOrder (ties: tree order), and a canvas's widgets in tree order. A canvas is
// scaled by its CanvasScaler (on it or above it; none: one pixel per unit), centred on the
// screen, and as large as its RectSize or else the whole screen. A turn about the view axis
// (localEulerAngles.z, degrees, counter-clockwise) turns the object and its subtree about its
// origin: children are placed turned, an entry's rectangles are given as before turning with the
// angle and the point to turn them about, and the hit test turns the point back before it looks.
// Clip rectangles stay upright, and an anchor is measured on its parent's rectangle as before
// turning. A backdrop (a `cover` widget, RectSize or BoxCollider) is grown, keeping its shape, about its
// middle until it covers its clip, for drawing and touches alike; its children's anchors measure
// on its rectangle as laid out before it grew.
// Each widget carries its panel's render queue: a drawing back end draws the panels of a higher
// queue over those of a lower one whatever their depth (the usual queue, 3000, leaves depth to
// decide), while touches keep to the depth order.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/ScreenRect.h"

namespace engine {

class BoxCollider;
class Canvas;
class CanvasGroup;
class CanvasScaler;
class Component;
class GameObject;
class Image;
class RectSize;
class SceneManager;
class Selectable;
class Text;
class TouchReceiver;
class UIPanel;
class UIRoot;
class UIWidget;

class ScreenLayout {
public:
  enum class Kit { Widgets, Canvas };

  struct Entry {
    GameObject* object = nullptr;
    Ref<GameObject> handle;
    // What draws here: a UIWidget (UILabel, UISprite ...), an Image or a Text; nullptr for an
    // object that only takes touches (a button whose box comes from its children or a collider).
    const Component* widget = nullptr;
    Kit kit = Kit::Widgets;
    ScreenRect rect;       // what it draws
    ScreenRect touchRect;  // where it takes touches (widget kit: collider, own widget or children)
    ScreenRect clip;       // the part of the screen it may draw in and be touched in
    float alpha = 1;       // its colour's alpha times its panels' and canvas groups'
    float angle = 0;       // degrees about the view axis, the sum down the tree
    Vector2 origin;        // the screen point of its position: `rect` turns about it by `angle`
    float touchAngle = 0;  // the turn of `touchRect` about `origin` (0 for a box from children)
    Vector2 scale{1, 1};   // screen pixels per unit of its own size (font sizes, borders)
    int renderQueue = 3000;  // the widget kit: its panel's render queue (drawing order only)
    bool drawn = false;
    bool touchable = false;

    // Whether the turned touch box holds a screen point (the clip is not looked at).
    bool TouchHolds(Vector2 point) const;
    // The middle of the turned touch box.
    Vector2 TouchCentre() const;
  };

  ScreenLayout();
  ~ScreenLayout();
  ScreenLayout(const ScreenLayout&) = delete;
  ScreenLayout& operator=(const ScreenLayout&) = delete;

  // Lays the world out for a screen of `screen` pixels. The list of objects is rebuilt only
  // when the world changed shape since the last pass; positions and sizes are read every pass.
  void Update(const SceneManager& scenes, Vector2 screen);

  // Back to front: the last entry is drawn on top and hit first.
  const std::vector<Entry>& Entries() const { return entries_; }
  Vector2 ScreenSize() const { return screen_; }
  // The entry of an object, or nullptr when it neither draws nor takes touches. Found by the
  // object's address: ask a current layout (IsCurrentFor).
  const Entry* Find(const GameObject& object) const;
  // Whether the raw pointers of the entries are still good: no change of shape since Update.
  bool IsCurrentFor(const SceneManager& scenes) const;

private:
  struct Node;

  void Rebuild(const SceneManager& scenes);
  void AddTree(GameObject& object, int parent);
  void Place(Node& node, const Node* parent);
  void Measure(Node& node);
  void Inherit(Node& node, const Node* parent);
  void Summarise();
  void FillEntry(Entry& entry, const Node& node) const;
  void SortEntries();

  std::vector<Node> nodes_;
  std::vector<const TouchReceiver*> receivers_;
  std::vector<Entry> entries_;
  std::vector<int> entryNode_;
  Vector2 screen_;
  float widgetScale_ = 1;
  const UIRoot* firstRoot_ = nullptr;
  std::uint64_t builtVersion_ = 0;
  bool built_ = false;
};

}  // namespace engine
