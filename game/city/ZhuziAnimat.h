#pragma once
// One clover tile of the park. Its first child is the clover (`icon`) with alpha and position
// tweens for the fly-away (which ends when the position tween finishes) and a scale tween for
// the idle sway; curves and durations come from the layout. New data is applied in the tile's
// next frame, after a running fly-away. A clover is ripe when farm_time plus its growth time
// lies before the corrected clock; without a growth time it stays invisible (logged). A press
// or drag collects a ripe clover into the park's farmStr; the release, on the tile where the
// press began, sends the harvest once (iSend). Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "game/model/FarmData.h"

class ZhuziAnimat : public engine::Component {
public:
  static constexpr const char* kSpriteLevel2 = "clover_166";
  static constexpr const char* kSpriteLevel1A = "clover_154";
  static constexpr const char* kSpriteLevel1B = "clover_160";
  static constexpr int kGrowthRow = 103;
  static constexpr float kCollectScale = 0.7f;
  static constexpr float kCollectRise = 50.0f;

  engine::Ref<engine::UISprite> icon;
  engine::Ref<engine::TweenAlpha> tA;
  engine::Ref<engine::TweenPosition> tP;
  engine::Ref<engine::TweenScale> tS;
  bool iNormal = false;
  bool iSend = true;
  std::optional<FarmData> farmData;
  int upTime = 0;
  bool animating = false;
  std::optional<FarmData> hasNewData;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Hands a clover over; it is applied in a later frame.
  void Init(const FarmData& d) { hasNewData = d; }
  // Press (true) and release (false) on the clover.
  void OnClick(bool press);
  // A drag moved over the clover.
  void OnDrag();

  // The growth time in seconds of a clover of `level`, from the constant table (row 103,
  // "value": seconds by level, separated by ","); a level beyond the list grows as long as
  // the last one. None, with a log line, when the table or the level gives none.
  static std::optional<int> GrowthSeconds(int level);

private:
  void FindParts();
  void ResetTile();
  void Apply(const FarmData& data);
  void SetIconAlpha(float alpha);
  // DragAndClick: the clover flies away and its id joins the park's collection.
  void Collect();
  bool Collectable() const;
  static void SetTween(engine::UITweener* tween, bool play);
};
