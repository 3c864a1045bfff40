/*
 * Turns the server's travel record into a moving display on the map. RefreshData sends the
 * request, RefreshDataBack stores the leg of an accepted reply, and InitBack lays out the map and
 * starts a repeating task. SetStartEndPos derives the two ends of the leg from the route,
 * ShowMyLine draws the segments, and NowPosStep moves the pet between those ends and trims the
 * current segment to it. They share travel, route_, startPos, endPos and nowLine, so travel must
 * be set before SetStartEndPos runs. Pinches come in separately through OnPinch and rescale the
 * map and its markers.
 */
#include "game/city/GameUIPhone.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <random>

#include "base/DecimalText.h"
#include "base/Log.h"
#include "engine/core/Binder.h"
#include "engine/core/Engine.h"
#include "engine/input/TouchInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/task/Wait.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPinchListener.h"
#include "game/city/CellList.h"
#include "game/city/CityRequest.h"
#include "game/city/MainCity.h"
#include "game/city/PanelLookup.h"
#include "game/city/TravelChange.h"
#include "game/content/XmlManager.h"
#include "game/core/TimeManager.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/net/NetPath.h"

namespace {

// The whole text has to be a number: "12.5" reads, while "12.5px", " 12" and "+12" give none,
// because from_chars skips no leading space or plus sign and the end pointer is checked.
// from_chars also accepts "inf" and "nan", so the finite test is needed to keep them out of
// positions.
std::optional<float> ReadNumber(std::string_view text)
{
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return static_cast<float>(value);
}

// Keeps empty parts and returns at least one part: "a@@b" gives "a", "" and "b", and an empty text
// gives one empty part. The parts are views into the text, so the caller must keep that text alive
// while it uses them.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) {
      return parts;
    }
    start = at + 1;
  }
}

float Distance(engine::Vector2 a, engine::Vector2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

engine::Vector3 Flat(engine::Vector2 v) { return {v.x, v.y, 0}; }

// One generator for the whole process, seeded on the first call, so repeated calls continue one
// sequence instead of starting it again.
std::mt19937& Random()
{
  static std::mt19937 random{std::random_device{}()};
  return random;
}

}  // namespace

// Later code tests the object references before using them, so one that is not set drops its own
// part of the display and leaves the rest working.
void GameUIPhone::Bind(engine::Binder& binder)
{
  binder.Reference("lumo", lumo);
  binder.Reference("fangzi", fangzi);
  binder.Reference("map", map);
  binder.Reference("head", head);
  binder.Reference("diao", diao);
  binder.FirstTemplate("myLineCell", myLineCell);
  binder.Reference("myLineParent", myLineParent);
  binder.Reference("target", target);
}

void GameUIPhone::Awake()
{
  SetInstance(this);
  // Heard while the phone is shown, wherever the two touches are; it dies with the panel.
  engine::UIPinchListener::Get(gameObject())->onPinch = [this](const engine::Pinch& pinch) { OnPinch(pinch); };
  gameObject().SetActive(false);
}

void GameUIPhone::RefreshData()
{
  // Checked before sending, since the reply is compared with this player's account.
  if (!NetData::playerData) {
    base::Log::Error("phone: no player to ask the travel state for");
    return;
  }
  CityRequest::Send(NetPath::kTravelUpdate, eventHandler::Bind(this, &GameUIPhone::RefreshDataBack), {},
                    CityRequest::Wait::None);
}

void GameUIPhone::RefreshDataBack(const EventArgs& objs)
{
  std::optional<LoginData> accepted = CityRequest::Receive<LoginData>(
      objs, eventHandler::Bind(this, &GameUIPhone::RefreshDataBack), "LoginData", CityRequest::Wait::None);
  if (!accepted) {
    return;
  }
  // Copied out because the reply itself is moved into TravelChange::Take further down.
  const std::string inTravel = accepted->account->inTravel;
  // A travel record counts only while the account says "1"; with any other value the record is
  // dropped and the pet is treated as at home. The record is copied, so the reply is still whole
  // when it is handed on.
  travel = inTravel == "1" ? accepted->travel : std::nullopt;
  if (inTravel == "1" && !accepted->travel) {
    base::Log::Error("phone: the reply has the pet away but no travel record; it is shown at home");
  }
  InitBack();
  // The map is already set up at this point. The rest of the game is told only when the away state
  // differs from the one held for the player, for example "0" held and "1" received; an equal
  // state ends here. The player is tested again because the reply arrives later than the request.
  if (!NetData::playerData || inTravel == NetData::playerData->accountData->inTravel) {
    return;
  }
  TravelChange::Take(std::make_shared<LoginData>(std::move(*accepted)), NetData::playerData->accountData->inTravel,
                     "phone");
}

// The order matters. The root's scale is set before ScrollToPet, which reads it, and the home
// marker is placed before SetStartEndPos, which may fall back on the marker's position. A home
// point without a place puts the marker at the map's origin.
void GameUIPhone::InitBack()
{
  RootShow(true);
  if (engine::GameObject* root = target.Get()) {
    root->transform().localScale = {kOpenScale, kOpenScale, 1};
  }
  if (engine::GameObject* home = fangzi.Get()) {
    const std::optional<engine::Vector2> place = PointPosition(kHomePoint);
    home->transform().localPosition = Flat(place.value_or(engine::Vector2{}));
  }
  iGetEnd = false;
  SetStartEndPos();
  // The task is stopped by name before a new one starts; otherwise a second opening would leave
  // two tasks moving the pet.
  StopCoroutine("GetNowPos");
  StartCoroutine(GetNowPos(), "GetNowPos");
  // Zoom gives the markers kOpenScale divided by the map's scale, which is 1 at the opening scale,
  // so this undoes an earlier zoom.
  SetMarkerScale(1);
  ScrollToPet();
  if (engine::UITexture* picture = map.Get()) {
    picture->texture = kMapTexture;
  }
  ShowDialog();
}

// The table's y is negated: a row with x 120 and y 80 gives (120, -80). Both numbers must read, so
// a point is never placed by one coordinate alone.
std::optional<engine::Vector2> GameUIPhone::PointPosition(int pointId)
{
  const auto x = XmlManager::GetValue(XmlManager::XmlType::pointTemplate, pointId, "x");
  const auto y = XmlManager::GetValue(XmlManager::XmlType::pointTemplate, pointId, "y");
  const std::optional<float> px = x ? ReadNumber(*x) : std::nullopt;
  const std::optional<float> py = y ? ReadNumber(*y) : std::nullopt;
  if (!px || !py) {
    base::Log::Error("phone: travel point " + std::to_string(pointId) + " has no place on the map");
    return std::nullopt;
  }
  return engine::Vector2{*px, -*py};
}

// An empty path is a valid empty route and is not logged. One bad part also discards the ids read
// before it, so callers get the complete route or none of it.
std::vector<int> GameUIPhone::ReadPath(std::string_view path)
{
  std::vector<int> ids;
  if (path.empty()) {
    return ids;
  }
  for (const std::string_view part : Split(path, ',')) {
    const std::optional<int> id = base::ParseDecimal<int>(part);
    if (!id) {
      base::Log::Error("phone: the route \"" + std::string(path) + "\" does not read; nothing is drawn");
      return {};
    }
    ids.push_back(*id);
  }
  return ids;
}

// For a leg from 1000 to 1200, the time 1050 gives 50 / 200 = 0.25, and 1300 is clamped to 1.
float GameUIPhone::LegRatio(const Travel& leg, std::int64_t now)
{
  // Widened before subtracting, so the difference is taken in 64 bits.
  const std::int64_t length = std::int64_t{leg.thisEndTime} - leg.thisBeginTime;
  if (length <= 0) {
    return now >= leg.thisEndTime ? 1.0f : 0.0f;
  }
  // The subtraction is done in integers first. Epoch seconds are too large for a float to hold
  // exactly, while the small difference converts well.
  const float r = static_cast<float>(now - leg.thisBeginTime) / static_cast<float>(length);
  return std::clamp(r, 0.0f, 1.0f);
}

// Prefers the marker's actual place, so a pet at home stands exactly on the marker; the point
// table is used only when there is no marker.
engine::Vector3 GameUIPhone::HomePosition() const
{
  if (const engine::GameObject* home = fangzi.Get()) {
    return home->transform().localPosition;
  }
  return Flat(PointPosition(kHomePoint).value_or(engine::Vector2{}));
}

// Finds the leg's start in the route and takes the next point as its end: with the route
// "200000,200003,200007" and thisPointId 200003 the pet goes from 200003 to 200007. If the next
// point has no place, the end equals the start and the pet stands still. Without a travel record
// nothing changes here, and NowPosStep hides the old segments.
void GameUIPhone::SetStartEndPos()
{
  if (!travel) {
    return;
  }
  route_ = ReadPath(travel->path);
  const auto at = std::find(route_.begin(), route_.end(), travel->thisPointId);
  const std::optional<engine::Vector2> start = PointPosition(travel->thisPointId);
  // Tested before the route, since a start without a place leaves nothing to interpolate from,
  // wherever it stands in the route.
  if (!start) {
    const engine::Vector3 home = HomePosition();
    startPos = endPos = {home.x, home.y};
  } else if (at == route_.end()) {
    base::Log::Warning("phone: the leg starts at point " + std::to_string(travel->thisPointId) +
                       ", which the route \"" + travel->path + "\" does not name");
    startPos = *start;
    endPos = route_.empty() ? *start : PointPosition(route_.front()).value_or(*start);
  } else if (at + 1 == route_.end()) {
    // A leg from the last point of the route leads nowhere: the pet stays at the point.
    startPos = endPos = *start;
  } else {
    startPos = *start;
    endPos = PointPosition(*(at + 1)).value_or(*start);
  }
  ShowMyLine();
}

// Without myLineParent the segments hang directly under the map root, so they still scale with the
// map.
engine::UISprite* GameUIPhone::Segment(std::size_t i)
{
  engine::GameObject* parent = myLineParent ? myLineParent.Get() : target.Get();
  if (parent == nullptr) {
    base::Log::Error("phone: no place for the route's segments; the route is not drawn");
    return nullptr;
  }
  // A segment destroyed by DestroyMyLine is made again where it stood.
  return CellList::At(myLineList, i, myLineCell.get(), *parent);
}

// Segment i joins route points i and i + 1, and the loop ends after the segment that starts at the
// current point. On a route of four points with the pet leaving the second, segments 0 and 1 are
// drawn and segment 1 becomes nowLine.
void GameUIPhone::ShowMyLine()
{
  // Cleared first, so that SetNowLine cannot resize a segment of the former route if no current
  // one is found.
  nowLine = nullptr;
  if (!travel) {
    route_.clear();
  }
  std::size_t drawn = 0;
  bool atCurrentLeg = false;
  // Written as i + 1 < size because size() - 1 would wrap around for an empty route.
  for (std::size_t i = 0; i + 1 < route_.size() && !atCurrentLeg; ++i) {
    engine::UISprite* segment = Segment(i);
    if (segment == nullptr) {
      break;
    }
    // Counted before the points are checked: a segment hidden for an unknown point still uses up
    // its index, which keeps list and route aligned.
    drawn = i + 1;
    const std::optional<engine::Vector2> pa = PointPosition(route_[i]);
    const std::optional<engine::Vector2> pb = PointPosition(route_[i + 1]);
    atCurrentLeg = travel && route_[i] == travel->thisPointId;
    if (!pa || !pb) {
      segment->gameObject().SetActive(false);
      continue;
    }
    const engine::Vector2 d{pb->x - pa->x, pb->y - pa->y};
    segment->transform().localPosition = Flat(*pa);
    // atan2 is positive for a direction that points up, negative for one that points down.
    const float degrees = std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
    segment->transform().localEulerAngles = {0, 0, degrees};
    // For points (0, 0) and (30, -40) the width is 50 and the angle about -53 degrees.
    segment->SetWidth(std::hypot(d.x, d.y));
    segment->gameObject().SetActive(true);
    if (atCurrentLeg) {
      nowLine = segment;
      nowLinePos = *pa;
      // Replaces the full width just set with the distance to the pet's present place; later steps
      // of the position task update it again.
      SetNowLine();
    }
  }
  CellList::HideFrom(myLineList, drawn);
}

void GameUIPhone::SetNowLine()
{
  engine::UISprite* segment = nowLine.Get();
  const engine::GameObject* pet = lumo.Get();
  if (segment == nullptr || pet == nullptr) {
    return;
  }
  const engine::Vector3 at = pet->transform().localPosition;
  segment->SetWidth(Distance(nowLinePos, {at.x, at.y}));
}

// The list keeps its entries, so its indices still match the route for the next drawing. nowLine
// is cleared so that the position task stops resizing a destroyed segment.
void GameUIPhone::DestroyMyLine()
{
  for (const auto& segment : myLineList) {
    if (engine::UISprite* alive = segment.Get()) {
      engine::Destroy(&alive->gameObject());
    }
  }
  nowLine = nullptr;
}

std::vector<engine::UISprite*> GameUIPhone::ShownSegments() const
{
  std::vector<engine::UISprite*> shown;
  for (const auto& segment : myLineList) {
    engine::UISprite* alive = segment.Get();
    // A segment can still be reachable and active after its destruction was asked for, so that
    // state is tested as well.
    if (alive != nullptr && alive->gameObject().activeSelf() && !alive->gameObject().IsDestroying()) {
      shown.push_back(alive);
    }
  }
  return shown;
}

void GameUIPhone::PlaceLumo(engine::Vector3 position)
{
  if (engine::GameObject* pet = lumo.Get()) {
    pet->transform().localPosition = position;
  }
}

// With no travel record it puts the pet home, hides the route and ends the task. Otherwise it
// returns true, even after the leg's end, so the task is still running when a new record arrives.
bool GameUIPhone::NowPosStep()
{
  if (!travel) {
    PlaceLumo(HomePosition());
    CellList::HideFrom(myLineList, 0);
    return false;
  }
  const std::int64_t now = TimeManager::GetEpochSyn();
  // The end second itself still counts as travelling, so at that moment the ratio is 1 and the pet
  // is placed on endPos.
  if (travel->thisEndTime >= now) {
    const float r = LegRatio(*travel, now);
    // From (0, 0) to (100, -40) with ratio 0.25 the pet stands at (25, -10).
    nowPos = {startPos.x + (endPos.x - startPos.x) * r, startPos.y + (endPos.y - startPos.y) * r, 0};
    PlaceLumo(nowPos);
    // Comes after PlaceLumo because the segment's width is measured to the pet's new position.
    SetNowLine();
  } else if (!iGetEnd) {
    if (MainCity* city = PanelLookup::Find<MainCity>("phone", "main city")) {
      city->RefrshAllData();
    }
  }
  return true;
}

// The step runs before the wait, so the pet is placed without a first pause. waitTime is read anew
// in each round, and a change takes effect from the next wait.
engine::Task GameUIPhone::GetNowPos()
{
  while (NowPosStep()) {
    co_await engine::WaitSeconds(waitTime);
  }
}

void GameUIPhone::SetMarkerScale(float scale)
{
  for (engine::GameObject* marker : {lumo.Get(), fangzi.Get()}) {
    if (marker != nullptr) {
      marker->transform().localScale = {scale, scale, 1};
    }
  }
}

// Moves the panel that is the map's grandparent and gives up quietly if that chain, the root or
// the pet is missing. It must run after the scale is set, because the pet's offset is multiplied
// by it.
void GameUIPhone::ScrollToPet()
{
  const engine::GameObject* mapObject = map ? &map->gameObject() : nullptr;
  engine::GameObject* scroller = mapObject != nullptr && mapObject->Parent() != nullptr ? mapObject->Parent()->Parent() : nullptr;
  const engine::GameObject* root = target.Get();
  const engine::GameObject* pet = lumo.Get();
  if (scroller == nullptr || root == nullptr || pet == nullptr) {
    return;
  }
  // The window of the scroll panel stays where it is on the screen while the panel moves (the
  // clip offset moves the other way): the panel's place that puts the pet in the window's
  // middle follows from the layout, whatever size the map has.
  const engine::Vector3 at = scroller->transform().localPosition;
  const engine::UIPanel* panel = scroller->GetComponent<engine::UIPanel>();
  const engine::Vector2 clip = panel != nullptr ? panel->clipOffset : engine::Vector2{};
  const engine::Vector3 offset = root->transform().localPosition;
  const engine::Vector3 scale = root->transform().localScale;
  const engine::Vector3 p = pet->transform().localPosition;
  // The pet lies at offset + scale * p inside the panel, and that sum has to land on at + clip.
  // With at, clip and offset zero, scale 2 and the pet at (50, -30), the goal is (-100, 60).
  const engine::Vector3 goal{at.x + clip.x - offset.x - scale.x * p.x, at.y + clip.y - offset.y - scale.y * p.y, 0};
  engine::SpringPanel::Begin(*scroller, goal, kSpringStrength);
}

// Lines and faces are two lists separated by '@' and paired by index, so one random index picks
// both.
void GameUIPhone::ShowDialog()
{
  const int row = travel ? kDialogAway : kDialogHome;
  const auto lines = XmlManager::GetValue(XmlManager::XmlType::Dialog, row, "dialog");
  const auto faces = XmlManager::GetValue(XmlManager::XmlType::Dialog, row, "expressIcon");
  if (!lines || lines->empty()) {
    return;
  }
  const std::vector<std::string_view> said = Split(*lines, '@');
  const std::vector<std::string_view> looks = faces ? Split(*faces, '@') : std::vector<std::string_view>{};
  // Split returns at least one part, so size() - 1 cannot wrap below zero.
  const std::size_t k = std::uniform_int_distribution<std::size_t>(0, said.size() - 1)(Random());
  if (engine::UILabel* line = diao.Get()) {
    line->text = std::string(said[k]);
  }
  // The line is already on the label here; without a matching face the sprite keeps its former
  // one. The log counts lines from 1.
  if (k >= looks.size()) {
    base::Log::Warning("phone: dialog row " + std::to_string(row) + " has no face for line " + std::to_string(k + 1));
    return;
  }
  if (engine::UISprite* face = head.Get()) {
    face->spriteName = std::string(looks[k]);
  }
}

// Only the Moved phase zooms; the others just record the touches. A touch that is no longer down
// keeps its last known position. A distance going from 300 to 400 pixels gives a step of 100 / 500
// = 0.2.
void GameUIPhone::OnPinch(const engine::Pinch& pinch)
{
  const engine::TouchInput& touches = engine::Engine::Require().Touches();
  const engine::Vector2 touch0 = touches.Position(0).value_or(oldTouch1);
  const engine::Vector2 touch1 = touches.Position(1).value_or(oldTouch2);
  if (pinch.phase == engine::Pinch::Phase::Moved) {
    oldDis = pinch.previousDistance;
    newDis = pinch.distance;
    Zoom((newDis - oldDis) / kPinchPixelsPerScale);
  }
  oldTouch1 = touch0;
  oldTouch2 = touch1;
}

void GameUIPhone::Zoom(float step)
{
  engine::GameObject* root = target.Get();
  if (root == nullptr) {
    return;
  }
  // Records the requested step, even if it is rejected below.
  scaler = step;
  const engine::Vector3 scale = root->transform().localScale;
  const float x = scale.x + step;
  const float y = scale.y + step;
  // A step that would take either axis to the least scale or below is left out whole.
  if (!(x > kMinScale && y > kMinScale)) {
    return;
  }
  const float sx = std::clamp(x, kMinScale, kMaxScale);
  root->transform().localScale = {sx, std::clamp(y, kMinScale, kMaxScale), scale.z};
  // The product of map scale and marker scale stays at kOpenScale: a map at 0.5 gets markers at 4.
  // The limit above keeps sx over zero, so the division is sound.
  SetMarkerScale(kOpenScale / sx);
}

const engine::MethodTable& GameUIPhone::Methods() const
{
  // Built once on the first call and shared by all instances. The names are plain strings, so
  // renaming a method does not rename its entry.
  static const auto table = engine::MethodTable::Of<GameUIPhone>({{"ButtonOpen", &GameUIPhone::ButtonOpen},
                                                                  {"ButtonClose", &GameUIPhone::ButtonClose},
                                                                  {"RefreshData", &GameUIPhone::RefreshData},
                                                                  {"Init", &GameUIPhone::Init},
                                                                  {"SetStartEndPos", &GameUIPhone::SetStartEndPos},
                                                                  {"DestroyMyLine", &GameUIPhone::DestroyMyLine}});
  return table;
}
