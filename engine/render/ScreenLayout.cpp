/*
 * Turns the scenes' object trees into a flat list of screen rectangles, opacities, turns and touch
 * boxes, ordered from back to front. Rebuild walks the trees only when the world version has
 * changed and leaves nodes_ with parents ahead of their children, an order the later passes depend
 * on. Update then runs forwards over the nodes to place, inherit and measure, backwards to fold
 * widget subtrees into their parents, and last fills the entries and sorts them. Nodes and entries
 * are tied together by index, so entries_ and entryNode_ have to be reordered together.
 */
#include "engine/render/ScreenLayout.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numbers>
#include <numeric>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectSize.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/TouchReceiver.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UIGeometry.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace engine {

namespace {

// One bit per role, because a concrete type may answer several casts at once; a value of zero
// marks a component the layout passes over.
enum Kind : unsigned {
  kWidget = 1u << 0,
  kPanel = 1u << 1,
  kRoot = 1u << 2,
  kCanvas = 1u << 3,
  kScaler = 1u << 4,
  kRectSize = 1u << 5,
  kImage = 1u << 6,
  kText = 1u << 7,
  kGroup = 1u << 8,
  kCollider = 1u << 9,
  kSelectable = 1u << 10,
  kReceiver = 1u << 11,
};

// What a component is to the layout. Worked out once per concrete type: the list of objects is
// rebuilt whenever something is shown or hidden, and a dozen casts per component add up.
unsigned KindsOf(const Component& component)
{
  static std::unordered_map<std::type_index, unsigned> known;
  // The key is the concrete type behind the reference, so a subclass of a known widget gets a row
  // of its own. The table is shared and has no lock, which ties this to one thread.
  auto [found, added] = known.try_emplace(typeid(component), 0u);
  if (!added) {
    return found->second;
  }
  const Component* c = &component;
  unsigned kinds = 0;
  kinds |= dynamic_cast<const UIWidget*>(c) != nullptr ? kWidget : 0u;
  kinds |= dynamic_cast<const UIPanel*>(c) != nullptr ? kPanel : 0u;
  kinds |= dynamic_cast<const UIRoot*>(c) != nullptr ? kRoot : 0u;
  kinds |= dynamic_cast<const Canvas*>(c) != nullptr ? kCanvas : 0u;
  kinds |= dynamic_cast<const CanvasScaler*>(c) != nullptr ? kScaler : 0u;
  kinds |= dynamic_cast<const RectSize*>(c) != nullptr ? kRectSize : 0u;
  kinds |= dynamic_cast<const Image*>(c) != nullptr ? kImage : 0u;
  kinds |= dynamic_cast<const Text*>(c) != nullptr ? kText : 0u;
  kinds |= dynamic_cast<const CanvasGroup*>(c) != nullptr ? kGroup : 0u;
  kinds |= dynamic_cast<const BoxCollider*>(c) != nullptr ? kCollider : 0u;
  kinds |= dynamic_cast<const Selectable*>(c) != nullptr ? kSelectable : 0u;
  kinds |= dynamic_cast<const TouchReceiver*>(c) != nullptr ? kReceiver : 0u;
  found->second = kinds;
  return kinds;
}

// Turns a screen offset by `degrees` counter-clockwise as seen (screen y grows down).
Vector2 Turn(Vector2 offset, float degrees)
{
  const float radians = degrees * std::numbers::pi_v<float> / 180;
  const float cosine = std::cos(radians);
  const float sine = std::sin(radians);
  // With y growing down the sines take the opposite signs to the usual matrix: (10, 0) turned by
  // 90 degrees becomes (0, -10), which is up on the screen.
  return {offset.x * cosine + offset.y * sine, -offset.x * sine + offset.y * cosine};
}

// The upright box around `rect` turned about `pivot`.
ScreenRect TurnedBounds(const ScreenRect& rect, Vector2 pivot, float degrees)
{
  if (degrees == 0 || rect.Empty()) {
    return rect;
  }
  float left = 0, top = 0, right = 0, bottom = 0;
  // The first corner seeds all four edges; comparing it with the zeros above would stretch the box
  // to the screen's corner.
  bool first = true;
  // A rectangle of 100 by 50 turned by 90 degrees about its middle gives a box of 50 by 100 about
  // the same point.
  for (const Vector2 corner : {Vector2{rect.x, rect.y}, Vector2{rect.x + rect.width, rect.y},
                               Vector2{rect.x, rect.y + rect.height},
                               Vector2{rect.x + rect.width, rect.y + rect.height}}) {
    const Vector2 turned = Turn({corner.x - pivot.x, corner.y - pivot.y}, degrees);
    const float x = pivot.x + turned.x;
    const float y = pivot.y + turned.y;
    left = first ? x : std::min(left, x);
    right = first ? x : std::max(right, x);
    top = first ? y : std::min(top, y);
    bottom = first ? y : std::max(bottom, y);
    first = false;
  }
  return {left, top, right - left, bottom - top};
}

// Places a box so that `point` lies at the fraction `pivot` of it, counted from the top left:
// point (100, 100), size 40 by 20 and pivot (0.5, 0.5) give x 80 and y 90. The sizes lose their
// sign, so an object mirrored by a negative scale still has a rectangle that is not empty.
ScreenRect Around(Vector2 point, Vector2 size, Vector2 pivot)
{
  const float width = std::fabs(size.x);
  const float height = std::fabs(size.y);
  return {point.x - pivot.x * width, point.y - pivot.y * height, width, height};
}

// `rect` grown about its middle, keeping its shape, until it holds `area` (a backdrop that
// covers whatever shape the screen has); a rectangle that holds it already stays as it is.
ScreenRect Covering(const ScreenRect& rect, const ScreenRect& area)
{
  if (rect.Empty() || area.Empty()) {
    return rect;
  }
  const Vector2 middle = rect.Centre();
  // Measured to the farther edge on each axis, so that a backdrop lying off the middle still
  // reaches it. For 100 by 50 centred in an area of 200 by 200 the ratios below are 2 and 4; the
  // larger wins and gives 400 by 200.
  const float halfWidth = std::max(middle.x - area.x, area.x + area.width - middle.x);
  const float halfHeight = std::max(middle.y - area.y, area.y + area.height - middle.y);
  const float grow = std::max({1.0f, 2 * halfWidth / rect.width, 2 * halfHeight / rect.height});
  if (grow == 1.0f) {
    return rect;
  }
  return Around(middle, {rect.width * grow, rect.height * grow}, {0.5f, 0.5f});
}

using SortKey = std::array<int, 5>;

}  // namespace

// One active object of the tree, kept even when it neither draws nor takes touches, since its
// children are placed from it. The parent is an index, not a pointer, because nodes_ may move in
// memory while AddTree grows it. The component pointers are borrowed and hold until the next
// change of the world's shape; the fields in the second half are rewritten by each Update.
struct ScreenLayout::Node {
  GameObject* object = nullptr;
  int parent = -1;
  int entry = -1;
  Kit kit = Kit::Widgets;
  bool canvasTop = false;  // a canvas not inside another canvas: an overlay of its own
  const UIWidget* widget = nullptr;
  const UIPanel* panel = nullptr;
  const UIRoot* root = nullptr;
  const Canvas* canvas = nullptr;
  const CanvasScaler* scaler = nullptr;
  const RectSize* rectSize = nullptr;
  const Image* image = nullptr;
  const Text* text = nullptr;
  const CanvasGroup* group = nullptr;
  const BoxCollider* collider = nullptr;
  bool colliderOff = false;  // a switched-off collider: the object takes no touches
  const Selectable* selectable = nullptr;
  // A half-open range in receivers_. It holds this object's own receivers only, as the children
  // add theirs after it is closed.
  int receiversBegin = 0;
  int receiversEnd = 0;

  // Worked out by each pass.
  Vector2 origin;       // screen pixels of the object's position
  Vector2 scale{1, 1};  // screen pixels per unit of the object's own children
  ScreenRect rect;
  ScreenRect frame;     // what its children's anchors measure on: `rect` before a cover grew it
  ScreenRect subtree;   // the widget kit: its own and its descendants' drawn rectangles
  // INT_MIN stands for "no widget here or below", so that a real depth, negative ones included,
  // wins the comparison in Summarise.
  int subtreeDepth = INT_MIN;
  ScreenRect clip;
  float alpha = 1;
  float angle = 0;
  int panelDepth = 0;
  int panelSequence = -1;
  int renderQueue = 3000;
  int canvasOrder = 0;
  int canvasSequence = -1;
};

// Turns the point back instead of turning the box, so the plain upright test is enough. With a
// touch box at (100, 100) of 50 by 20, the origin at its corner and an angle of 90, the point
// (110, 60) goes back to (140, 110) and is inside.
bool ScreenLayout::Entry::TouchHolds(Vector2 point) const
{
  if (touchAngle == 0) {
    return touchRect.Contains(point);
  }
  const Vector2 back = Turn({point.x - origin.x, point.y - origin.y}, -touchAngle);
  return touchRect.Contains({origin.x + back.x, origin.y + back.y});
}

// Turns the other way from TouchHolds, from the layout's upright box to the screen, so the result
// can be passed to a hit test as a screen point.
Vector2 ScreenLayout::Entry::TouchCentre() const
{
  const Vector2 centre = touchRect.Centre();
  if (touchAngle == 0) {
    return centre;
  }
  const Vector2 turned = Turn({centre.x - origin.x, centre.y - origin.y}, touchAngle);
  return {origin.x + turned.x, origin.y + turned.y};
}

ScreenLayout::ScreenLayout() = default;
ScreenLayout::~ScreenLayout() = default;

// The flag is needed beside the version: before the first pass builtVersion_ is 0, which a world
// could also report.
bool ScreenLayout::IsCurrentFor(const SceneManager& scenes) const
{
  return built_ && scenes.WorldVersion() == builtVersion_;
}

const ScreenLayout::Entry* ScreenLayout::Find(const GameObject& object) const
{
  for (const Entry& entry : entries_) {
    if (entry.object == &object) {
      return &entry;
    }
  }
  return nullptr;
}

// The order of the steps matters. Placing a node reads its parent's finished values, FillEntry
// reads the subtree boxes that Summarise completes, and sorting reads the subtree depths. Nothing
// between the loops may add or remove nodes, since parents are passed as pointers into nodes_.
void ScreenLayout::Update(const SceneManager& scenes, Vector2 screen)
{
  if (!IsCurrentFor(scenes)) {
    Rebuild(scenes);
  }
  screen_ = screen;
  // The first UI root's scale also serves objects that have no root above them; without any root
  // one unit is one pixel.
  widgetScale_ = firstRoot_ != nullptr ? firstRoot_->PixelsPerUnit(screen) : 1.0f;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    Node& node = nodes_[i];
    Place(node, node.parent >= 0 ? &nodes_[static_cast<std::size_t>(node.parent)] : nullptr);
  }
  Summarise();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    FillEntry(entries_[i], nodes_[static_cast<std::size_t>(entryNode_[i])]);
  }
  SortEntries();
}

// Drops all nodes and entries and collects them again. firstRoot_ is cleared too, since its object
// may be gone and AddTree only fills it while it is null.
void ScreenLayout::Rebuild(const SceneManager& scenes)
{
  nodes_.clear();
  receivers_.clear();
  entries_.clear();
  entryNode_.clear();
  firstRoot_ = nullptr;
  for (const auto& root : scenes.Roots()) {
    AddTree(*root, -1);
  }
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    Node& node = nodes_[i];
    const bool candidate = node.widget != nullptr || node.image != nullptr || node.text != nullptr ||
                           node.selectable != nullptr || node.collider != nullptr ||
                           node.receiversEnd > node.receiversBegin;
    if (!candidate) {
      continue;
    }
    node.entry = static_cast<int>(entries_.size());
    Entry& entry = entries_.emplace_back();
    // Object, handle and kit are set here alone; FillEntry rewrites the other fields in each pass
    // and relies on these staying with their entry through sorting.
    entry.object = node.object;
    entry.handle = node.object;
    entry.kit = node.kit;
    entryNode_.push_back(static_cast<int>(i));
  }
  builtVersion_ = scenes.WorldVersion();
  built_ = true;
}

// Adds the object ahead of its children, depth first, so a parent's index is smaller than its
// children's and index order is tree order. An inactive object, or one being destroyed, is left
// out together with everything under it.
void ScreenLayout::AddTree(GameObject& object, int parent)
{
  if (!object.activeSelf() || object.IsDestroying()) {
    return;
  }
  Node node;
  node.object = &object;
  node.parent = parent;
  node.receiversBegin = static_cast<int>(receivers_.size());
  for (const auto& owned : object.Components()) {
    const Component& component = *owned;
    const unsigned kinds = KindsOf(component);
    // A disabled canvas shows nothing of its subtree.
    if ((kinds & kCanvas) != 0 && !component.enabled()) {
      // Receivers listed before the canvas on this object are already in the list; with no node to
      // own them they are taken out again.
      receivers_.resize(static_cast<std::size_t>(node.receiversBegin));
      return;
    }
    // Noted before the filter below drops switched-off components, because a disabled collider
    // still matters: it stops the object's touches.
    if ((kinds & kCollider) != 0 && !component.enabled()) {
      node.colliderOff = true;
    }
    if (kinds == 0 || !component.isActiveAndEnabled()) {
      continue;
    }
    // The first active component of a kind wins and later ones are passed over. The static_cast
    // holds because KindsOf set the bit after a successful cast to the same type.
    const auto take = [&](auto*& slot, unsigned kind) {
      using T = std::remove_const_t<std::remove_pointer_t<std::remove_reference_t<decltype(slot)>>>;
      if ((kinds & kind) != 0 && slot == nullptr) {
        slot = static_cast<const T*>(&component);
      }
    };
    take(node.widget, kWidget);
    take(node.panel, kPanel);
    take(node.root, kRoot);
    take(node.canvas, kCanvas);
    take(node.scaler, kScaler);
    take(node.rectSize, kRectSize);
    take(node.image, kImage);
    take(node.text, kText);
    take(node.group, kGroup);
    take(node.collider, kCollider);
    take(node.selectable, kSelectable);
    if ((kinds & kReceiver) != 0) {
      receivers_.push_back(dynamic_cast<const TouchReceiver*>(&component));
    }
  }
  node.receiversEnd = static_cast<int>(receivers_.size());
  // Points into nodes_, so it may be used only until the push_back below, which can move the whole
  // array.
  const Node* up = parent >= 0 ? &nodes_[static_cast<std::size_t>(parent)] : nullptr;
  const bool inCanvas = up != nullptr && up->kit == Kit::Canvas;
  // Everything under a canvas belongs to the canvas kit, whatever components it has.
  node.kit = node.canvas != nullptr || inCanvas ? Kit::Canvas : Kit::Widgets;
  node.canvasTop = node.canvas != nullptr && !inCanvas;
  if (node.root != nullptr && firstRoot_ == nullptr) {
    firstRoot_ = node.root;
  }
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back(node);
  for (const auto& child : object.Children()) {
    AddTree(*child, index);
  }
}

// Finds the origin and scale by one of three routes: a top canvas sits at the screen's centre, a
// UI root or an object without a parent is measured from that centre, and anything else is
// measured from its parent or its anchor. The parent must have been placed already in this pass.
void ScreenLayout::Place(Node& node, const Node* parent)
{
  const Transform& transform = node.object->transform();
  const Vector3& local = transform.localPosition;
  const Vector3& localScale = transform.localScale;
  const Vector2 centre{screen_.x / 2, screen_.y / 2};
  if (node.canvasTop) {
    // An overlay is laid on the screen whatever its object's placement says.
    const CanvasScaler* scaler = node.scaler;
    // The nearest scaler wins, starting with the canvas's own and climbing.
    for (const Node* at = parent; scaler == nullptr && at != nullptr;
         at = at->parent >= 0 ? &nodes_[static_cast<std::size_t>(at->parent)] : nullptr) {
      scaler = at->scaler;
    }
    const float factor = scaler != nullptr ? scaler->ScaleFactorFor(screen_) : 1.0f;
    node.origin = centre;
    node.scale = {factor, factor};
  } else if (node.root != nullptr || parent == nullptr) {
    const float units = node.root != nullptr && node.root->manualHeight > 0 ? node.root->PixelsPerUnit(screen_)
                                                                             : widgetScale_;
    // Local y grows up and screen y down, hence the minus. At 1.5 pixels per unit on 1920 by 1080,
    // the position (100, 50) lands on (960 + 150, 540 - 75) = (1110, 465).
    node.origin = {centre.x + local.x * units, centre.y - local.y * units};
    node.scale = {units * localScale.x, units * localScale.y};
  } else {
    Vector2 base = parent->origin;
    const std::string* anchor = node.widget != nullptr ? &node.widget->anchor
                                : node.rectSize != nullptr ? &node.rectSize->anchor
                                                           : nullptr;
    if (anchor != nullptr && !anchor->empty()) {
      ScreenRect frame{0, 0, screen_.x, screen_.y};
      // Parents without a size have an empty frame and are skipped; if none has one, the anchor is
      // measured on the whole screen.
      for (const Node* at = parent; at != nullptr;
           at = at->parent >= 0 ? &nodes_[static_cast<std::size_t>(at->parent)] : nullptr) {
        if (!at->frame.Empty()) {
          frame = at->frame;
          break;
        }
      }
      const Vector2 point = UIGeometry::PointOf(*anchor);
      // The anchor is a fraction counted from the top left: (0.5, 1) on a frame at (100, 100) of
      // 200 by 100 gives (200, 200), the middle of its lower edge.
      base = {frame.x + point.x * frame.width, frame.y + point.y * frame.height};
    }
    Vector2 offset{local.x * parent->scale.x, -local.y * parent->scale.y};
    // Only the offset turns with the parent; the anchor's base point above stays on the frame as
    // before turning.
    if (parent->angle != 0) {
      offset = Turn(offset, parent->angle);
    }
    node.origin = {base.x + offset.x, base.y + offset.y};
    node.scale = {parent->scale.x * localScale.x, parent->scale.y * localScale.y};
  }
  // Inherit comes first because Measure needs the clip to grow a backdrop and the angle to box a
  // turned widget. Both need the origin and scale set above.
  Inherit(node, parent);
  Measure(node);
}

// Alpha multiplies and angle adds down the tree, so a panel at 0.5 inside another at 0.5 shows at
// 0.25. Depth, queue and order are replaced instead: the nearest panel or canvas decides them for
// everything under it.
void ScreenLayout::Inherit(Node& node, const Node* parent)
{
  // The index is found from the address, so `node` must be an element of nodes_ and not a copy.
  const int sequence = static_cast<int>(&node - nodes_.data());
  node.alpha = (parent != nullptr ? parent->alpha : 1.0f) * (node.panel != nullptr ? node.panel->alpha : 1.0f) *
               (node.group != nullptr ? node.group->alpha : 1.0f);
  node.angle = (parent != nullptr ? parent->angle : 0.0f) + node.object->transform().localEulerAngles.z;
  node.panelDepth = node.panel != nullptr ? node.panel->depth : parent != nullptr ? parent->panelDepth : 0;
  node.panelSequence = node.panel != nullptr ? sequence : parent != nullptr ? parent->panelSequence : -1;
  node.renderQueue = node.panel != nullptr ? node.panel->renderQueue : parent != nullptr ? parent->renderQueue : 3000;
  node.canvasOrder = node.canvas != nullptr ? node.canvas->sortingOrder : parent != nullptr ? parent->canvasOrder : 0;
  node.canvasSequence = node.canvas != nullptr ? sequence : parent != nullptr ? parent->canvasSequence : -1;
  // A top canvas starts afresh with the whole screen, so the clip of a panel above it does not cut
  // it.
  node.clip = parent != nullptr && !node.canvasTop ? parent->clip : ScreenRect{0, 0, screen_.x, screen_.y};
  if (node.panel != nullptr && node.panel->clipWidth > 0 && node.panel->clipHeight > 0) {
    const Vector2 size{node.panel->clipWidth * node.scale.x, node.panel->clipHeight * node.scale.y};
    const Vector2 centre{node.origin.x + node.panel->clipOffset.x * node.scale.x,
                         node.origin.y - node.panel->clipOffset.y * node.scale.y};
    // Intersecting means a nested panel can only narrow the clip, and one that has become empty
    // stays empty for the whole subtree. With the origin at (400, 300), scale 2, clip 100 by 50
    // and offset (0, 10), the window is centred on (400, 280) and measures 200 by 100.
    node.clip = node.clip.Intersect(Around(centre, size, {0.5f, 0.5f}));
  }
}

// Chooses a size in the object's own units and turns it into pixels. The widget kit takes it from
// the widget alone; in the canvas kit a RectSize comes first, then the full screen for a top
// canvas, then the measured text, then a default for images and controls. An object that matches
// none gets an empty rectangle.
void ScreenLayout::Measure(Node& node)
{
  Vector2 size;
  Vector2 pivot{0.5f, 0.5f};
  bool sized = false;
  bool cover = false;
  if (node.kit == Kit::Widgets) {
    if (node.widget != nullptr) {
      size = node.widget->Size();
      pivot = UIGeometry::PointOf(node.widget->pivot);
      sized = true;
      cover = node.widget->cover;
    }
  } else if (node.rectSize != nullptr) {
    size = {node.rectSize->width, node.rectSize->height};
    pivot = UIGeometry::PointOf(node.rectSize->pivot);
    sized = true;
    cover = node.rectSize->cover;
  } else if (node.canvasTop) {
    // Divided by the scale because the common step below multiplies by it again: 1920 pixels at
    // factor 1.5 are 1280 units and come out as 1920.
    size = {screen_.x / node.scale.x, screen_.y / node.scale.y};
    sized = true;
  } else if (node.text != nullptr) {
    size = TextMeasure::Measure(node.text->text, node.text->fontSize);
    sized = true;
  } else if (node.image != nullptr || node.selectable != nullptr) {
    size = {100, 100};
    sized = true;
  }
  node.rect = sized ? Around(node.origin, {size.x * node.scale.x, size.y * node.scale.y}, pivot) : ScreenRect{};
  // Taken before the cover grows `rect`, so that anchored children keep their places on a screen
  // of another shape.
  node.frame = node.rect;
  if (cover) {
    node.rect = Covering(node.rect, node.clip);
  }
  const bool drawsInKit = node.kit == Kit::Widgets && node.widget != nullptr;
  // The subtree box is upright, so a turned widget adds the box around its turned corners. Setting
  // it afresh here also keeps Summarise from piling up boxes of earlier passes.
  node.subtree = !drawsInKit ? ScreenRect{} : node.angle == 0 ? node.rect : TurnedBounds(node.rect, node.origin, node.angle);
  node.subtreeDepth = drawsInKit ? node.widget->depth : INT_MIN;
}

void ScreenLayout::Summarise()
{
  // Children come after their parents: walking backwards folds each subtree into its parent.
  for (std::size_t i = nodes_.size(); i-- > 0;) {
    const Node& node = nodes_[i];
    // Canvas nodes are left out, so an overlay under a widget object enlarges neither its touch
    // box nor its depth.
    if (node.parent < 0 || node.kit != Kit::Widgets) {
      continue;
    }
    Node& parent = nodes_[static_cast<std::size_t>(node.parent)];
    parent.subtree = parent.subtree.Union(node.subtree);
    parent.subtreeDepth = std::max(parent.subtreeDepth, node.subtreeDepth);
  }
}

// Copies the node's results into the entry and settles where and whether it takes touches. The
// widget kit needs a listening receiver or a collider for that; in the canvas kit an image or text
// marked as a raycast target, or a control, is enough.
void ScreenLayout::FillEntry(Entry& entry, const Node& node) const
{
  // Asked every pass: whether a receiver hears and accepts touches is its own state now.
  bool accepts = true;
  bool hasReceiver = false;
  for (int i = node.receiversBegin; i < node.receiversEnd; ++i) {
    const TouchReceiver& receiver = *receivers_[static_cast<std::size_t>(i)];
    if (receiver.HearsTouches()) {
      hasReceiver = true;
      // A single listening receiver that refuses makes the object untouchable; those not listening
      // have no say.
      accepts = accepts && receiver.AcceptsTouches();
    }
  }
  entry.rect = node.rect;
  entry.clip = node.clip;
  entry.angle = node.angle;
  entry.origin = node.origin;
  entry.touchAngle = node.angle;
  entry.scale = node.scale;
  entry.renderQueue = node.renderQueue;
  ScreenRect box;
  if (node.collider != nullptr) {
    // A collider is centred on the origin whatever the widget's pivot is.
    box = Around(node.origin, {node.collider->width * node.scale.x, node.collider->height * node.scale.y},
                 {0.5f, 0.5f});
    if (node.collider->cover) {
      box = Covering(box, node.clip);
    }
  }
  if (node.kit == Kit::Widgets) {
    entry.widget = node.widget;
    entry.drawn = node.widget != nullptr && !node.rect.Empty();
    entry.alpha = node.alpha * (node.widget != nullptr ? node.widget->color.a : 1.0f);
    if (node.collider == nullptr) {
      // Without a collider the own rectangle serves, and an object that has none takes the box
      // around its descendants' widgets.
      box = !node.rect.Empty() ? node.rect : node.subtree;
      // The children's box is upright on the screen already.
      entry.touchAngle = !node.rect.Empty() ? node.angle : 0;
    }
    entry.touchRect = box;
    entry.touchable = (hasReceiver || node.collider != nullptr) && accepts && !box.Empty() && !node.colliderOff;
    return;
  }
  entry.widget = node.image != nullptr ? static_cast<const Component*>(node.image) : node.text;
  entry.drawn = entry.widget != nullptr && !node.rect.Empty();
  const float colour = node.image != nullptr ? node.image->color.a : node.text != nullptr ? node.text->color.a : 1.0f;
  entry.alpha = node.alpha * colour;
  const bool catches = (node.image != nullptr && node.image->raycastTarget) ||
                       (node.text != nullptr && node.text->raycastTarget) || node.selectable != nullptr ||
                       node.collider != nullptr || hasReceiver;
  entry.touchRect = node.collider != nullptr ? box : node.rect;
  entry.touchable = catches && accepts && !entry.touchRect.Empty() && !node.colliderOff;
}

// Puts the entries in drawing order, back to front. The leading 0 or 1 of the key sets all
// canvases after the widget kit, and the panel's index keeps the widgets of two panels of equal
// depth from mixing.
void ScreenLayout::SortEntries()
{
  const auto keyOf = [&](std::size_t index) {
    const int nodeIndex = entryNode_[index];
    const Node& node = nodes_[static_cast<std::size_t>(nodeIndex)];
    if (node.kit == Kit::Canvas) {
      return SortKey{1, node.canvasOrder, node.canvasSequence, 0, nodeIndex};
    }
    // An object without a widget takes the greatest depth under it: with children at 3 and 5 it
    // sorts at 5, and in the same panel its smaller node index puts it just behind the child at 5.
    const int depth = node.widget != nullptr ? node.widget->depth
                      : node.subtreeDepth != INT_MIN ? node.subtreeDepth
                                                     : 0;
    return SortKey{0, node.panelDepth, node.panelSequence, depth, nodeIndex};
  };
  // Without a rebuild the entries still stand in the last pass's order, so one walk over
  // neighbours usually saves the sort and its allocations.
  bool sorted = true;
  for (std::size_t i = 1; i < entries_.size() && sorted; ++i) {
    sorted = !(keyOf(i) < keyOf(i - 1));
  }
  if (sorted) {
    return;
  }
  std::vector<std::pair<SortKey, std::size_t>> order;
  order.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    order.emplace_back(keyOf(i), i);
  }
  // The node index makes each key unique, so the result does not hang on std::sort, which does not
  // keep equal elements in order.
  std::sort(order.begin(), order.end());
  std::vector<Entry> entries;
  std::vector<int> entryNode;
  entries.reserve(entries_.size());
  entryNode.reserve(entries_.size());
  for (const auto& [key, index] : order) {
    // The indexes in `order` refer to the old positions, so the new lists are filled beside the
    // old ones and replace them only at the end.
    entries.push_back(std::move(entries_[index]));
    entryNode.push_back(entryNode_[index]);
    nodes_[static_cast<std::size_t>(entryNode_[index])].entry = static_cast<int>(entries.size() - 1);
  }
  entries_ = std::move(entries);
  entryNode_ = std::move(entryNode);
}

}  // namespace engine
