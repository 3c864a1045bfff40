#pragma once
// The phone: the pet's journey on a map. Opening it asks the server for the travel state
// ("/TravelUpdate.php?", no wait panel) and shows the map only when that reply was accepted:
// the home marker, the route drawn as segments up to the current leg (the current one ending
// at the pet), the pet moving along its leg once a second by the server-synchronised clock,
// and a line of the pet's with its face. Once the leg's end time has passed, the phone asks
// the main city for a refresh every second until the server moves the leg on; the main city
// hands each new travel record to travel and calls SetStartEndPos. Two touches zoom the map
// (0.3 ... 2); the markers keep their size on screen.
//
// Placement where the server's record leaves it open: a leg that starts at the last point of
// the route has the pet at that point, with the whole route drawn in full (as has a leg from
// a point the route does not name, which leads to the route's first point); a leg of no
// length in time (or one that ends before it begins) has the pet at its start until its end
// time, at its end from then on; a time before the leg's begin keeps the pet at the start. A
// point the point table lacks, or a route that does not read, is logged: segments that touch
// an unknown point are hidden, and a leg whose start is unknown puts the pet on the home
// marker.
//
// The position task belongs to the panel: it stops when the panel hides, and each opening
// replaces it. Route segments are made from myLineCell on demand and reused; DestroyMyLine
// destroys them (a later route makes new ones). Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/input/PinchReceiver.h"
#include "engine/task/Task.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/core/eventHandler.h"
#include "game/model/LoginData.h"
#include "game/model/Travel.h"
#include "game/ui/framework/UIBase.h"

class GameUIPhone : public UIBase<GameUIPhone> {
public:
  static constexpr int kHomePoint = 200000;
  static constexpr int kDialogHome = 1;
  static constexpr int kDialogAway = 2;
  static constexpr const char* kMapTexture = "Texture/map";
  static constexpr float kOpenScale = 2.0f;
  static constexpr float kMinScale = 0.3f;
  static constexpr float kMaxScale = 2.0f;
  // Pixels of change in the distance between the two touches per unit of scale.
  static constexpr float kPinchPixelsPerScale = 500.0f;
  static constexpr float kSpringStrength = 13.0f;

  engine::Ref<engine::GameObject> lumo;
  engine::Ref<engine::GameObject> fangzi;
  engine::Ref<engine::UITexture> map;
  engine::Ref<engine::UISprite> head;
  engine::Ref<engine::UILabel> diao;
  engine::Vector3 nowPos;
  engine::Vector2 startPos;
  engine::Vector2 endPos;
  std::optional<Travel> travel;
  float waitTime = 1.0f;
  bool iGetEnd = false;
  std::shared_ptr<const engine::Template> myLineCell;
  engine::Ref<engine::GameObject> myLineParent;
  std::vector<engine::Ref<engine::UISprite>> myLineList;
  engine::Ref<engine::UISprite> nowLine;
  engine::Vector2 nowLinePos;
  engine::Ref<engine::GameObject> target;
  engine::Vector2 oldTouch1;
  engine::Vector2 oldTouch2;
  float oldDis = 0;
  float newDis = 0;
  float scaler = 0;

  void Bind(engine::Binder& binder) override;
  void Awake() override;

  // Fetches the travel state; the phone opens with the accepted reply.
  void RefreshData();
  void Init() { RefreshData(); }
  void ButtonOpen() override { RootShow(true); }
  void ButtonClose() override { RootShow(false); }
  void ClearData() override {}

  void RefreshDataBack(const EventArgs& objs);
  // Sets the map up and shows it.
  void InitBack();
  // The current leg from travel, and the route drawn up to it.
  void SetStartEndPos();
  void ShowMyLine();
  // The current leg's segment ends at the pet.
  void SetNowLine();
  void DestroyMyLine();

  // A step of the two-touch pinch: the map's scale changes by the change of the touches'
  // distance / kPinchPixelsPerScale.
  void OnPinch(const engine::Pinch& pinch);
  // Changes the map's scale by `step` on both axes, within 0.3 ... 2; a step that would bring
  // an axis to 0.3 or below is ignored.
  void Zoom(float step);

  // The place of a travel point on the map, (x, -y) of its row; none (logged) when the table
  // lacks the point or its numbers do not read.
  static std::optional<engine::Vector2> PointPosition(int pointId);
  // The point ids of a route ("200000,200003"); empty (logged) when any part does not read.
  static std::vector<int> ReadPath(std::string_view path);
  // How far along its leg the pet is at `now` (server seconds), 0 ... 1.
  static float LegRatio(const Travel& leg, std::int64_t now);
  // The segments drawn now (shown), in route order.
  std::vector<engine::UISprite*> ShownSegments() const;

  const engine::MethodTable& Methods() const override;

private:
  engine::Task GetNowPos();
  // One step of the position task; false once the pet is at home (the task ends).
  bool NowPosStep();
  void ShowDialog();
  void ScrollToPet();
  // Segment i of the route, reused or made; nullptr (logged) without a segment template.
  engine::UISprite* Segment(std::size_t i);
  void SetMarkerScale(float scale);
  void PlaceLumo(engine::Vector3 position);
  engine::Vector3 HomePosition() const;

  // The route of travel as read by SetStartEndPos.
  std::vector<int> route_;
};
