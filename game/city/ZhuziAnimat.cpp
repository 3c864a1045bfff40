#include "game/city/ZhuziAnimat.h"

#include <algorithm>
#include <random>
#include <string>
#include <string_view>

#include "base/BlankText.h"
#include "base/DecimalText.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIEventListener.h"
#include "game/city/GameUIPark.h"
#include "game/city/PanelLookup.h"
#include "game/content/XmlManager.h"
#include "game/core/AudioManager.h"
#include "game/core/Debuger.h"
#include "game/core/TimeManager.h"

namespace {

std::mt19937& Random()
{
  static std::mt19937 random{std::random_device{}()};
  return random;
}

// The growth seconds by level as the table lists them; empty when any entry does not read.
std::vector<int> GrowthList(std::string_view text)
{
  std::vector<int> seconds;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::optional<int> value = base::ParseDecimal<int>(base::TrimBlanks(text.substr(0, comma)));
    if (!value) {
      return {};
    }
    seconds.push_back(*value);
    if (comma == std::string_view::npos) {
      return seconds;
    }
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

std::optional<int> ZhuziAnimat::GrowthSeconds(int level)
{
  const std::optional<std::string> cell = XmlManager::GetValue(XmlManager::XmlType::constantTemplate, kGrowthRow, "value");
  const std::vector<int> seconds = cell ? GrowthList(*cell) : std::vector<int>{};
  if (seconds.empty() || level < 1) {
    Debuger::LogError("clover of level " + std::to_string(level) + ": no growth time (constant row " +
                      std::to_string(kGrowthRow) + " \"" + cell.value_or("") + "\")");
    return std::nullopt;
  }
  return seconds[std::min<std::size_t>(static_cast<std::size_t>(level - 1), seconds.size() - 1)];
}

void ZhuziAnimat::Awake()
{
  FindParts();
  ResetTile();
}

void ZhuziAnimat::FindParts()
{
  engine::GameObject* first = gameObject().Child(0);
  if (first == nullptr) {
    Debuger::LogError("clover tile " + gameObject().Name() + " has no clover child");
    return;
  }
  icon = first->GetComponent<engine::UISprite>();
  tA = first->GetComponent<engine::TweenAlpha>();
  tP = first->GetComponent<engine::TweenPosition>();
  tS = first->GetComponent<engine::TweenScale>();
  if (!icon || !tA || !tP || !tS) {
    Debuger::LogError("clover tile " + gameObject().Name() + " lacks its sprite or one of its three tweens");
  }
  if (engine::TweenPosition* flight = tP.Get()) {
    flight->AddOnFinished([self = engine::Ref<ZhuziAnimat>(this)] {
      if (ZhuziAnimat* tile = self.Get(); tile != nullptr && tile->animating) {
        tile->ResetTile();
      }
    });
  }
}

void ZhuziAnimat::Start()
{
  engine::UISprite* clover = icon.Get();
  if (clover == nullptr) {
    return;
  }
  engine::UIEventListener* listener = engine::UIEventListener::Get(clover->gameObject());
  const engine::Ref<ZhuziAnimat> self(this);
  listener->onPress = [self](const engine::Touch&) {
    if (ZhuziAnimat* tile = self.Get()) {
      tile->OnClick(true);
    }
  };
  listener->onRelease = [self](const engine::Touch&) {
    if (ZhuziAnimat* tile = self.Get()) {
      tile->OnClick(false);
    }
  };
  listener->onDragOver = [self](const engine::Touch&) {
    if (ZhuziAnimat* tile = self.Get()) {
      tile->OnDrag();
    }
  };
}

void ZhuziAnimat::Update()
{
  if (!animating && hasNewData) {
    const FarmData data = *hasNewData;
    hasNewData.reset();
    Apply(data);
  }
}

void ZhuziAnimat::ResetTile()
{
  if (engine::UISprite* clover = icon.Get()) {
    engine::Transform& place = clover->transform();
    place.localScale = {1, 1, 1};
    place.localPosition = {};
  }
  SetIconAlpha(0);
  iNormal = false;
  iSend = true;
  SetTween(tA.Get(), false);
  SetTween(tP.Get(), false);
  SetTween(tS.Get(), false);
  animating = false;
}

void ZhuziAnimat::Apply(const FarmData& data)
{
  ResetTile();
  farmData = data;
  engine::UISprite* clover = icon.Get();
  if (clover != nullptr && data.level == 2) {
    clover->spriteName = kSpriteLevel2;
  } else if (clover != nullptr && data.level == 1) {
    clover->spriteName = std::bernoulli_distribution(0.5)(Random()) ? kSpriteLevel1A : kSpriteLevel1B;
  }
  const std::optional<int> growth = GrowthSeconds(data.level);
  if (!growth) {
    return;
  }
  upTime = *growth;
  // Equality still counts as growing.
  if (static_cast<std::int64_t>(data.farm_time) + upTime >= TimeManager::GetEpochSyn()) {
    return;
  }
  SetIconAlpha(1);
  iNormal = true;
  iSend = false;
  if (clover != nullptr) {
    clover->UpdateAnchors();
  }
  SetTween(tA.Get(), false);
  SetTween(tP.Get(), false);
  SetTween(tS.Get(), true);
}

void ZhuziAnimat::SetIconAlpha(float alpha)
{
  if (engine::UISprite* clover = icon.Get()) {
    clover->color.a = alpha;
  }
}

void ZhuziAnimat::SetTween(engine::UITweener* tween, bool play)
{
  if (tween == nullptr) {
    return;
  }
  if (play) {
    tween->Play();
  } else {
    tween->SetEnabled(false);
  }
}

bool ZhuziAnimat::Collectable() const
{
  if (!iNormal || !farmData) {
    return false;
  }
  const GameUIPark* park = GameUIPark::instance();
  return park != nullptr && std::find(park->farmStr.begin(), park->farmStr.end(), farmData->id) == park->farmStr.end();
}

void ZhuziAnimat::Collect()
{
  if (AudioManager* audio = AudioManager::instance()) {
    audio->PlayAudio(UIAudioType::GetGlass);
  }
  iNormal = false;
  animating = true;
  if (engine::UISprite* clover = icon.Get()) {
    clover->transform().localScale = {kCollectScale, kCollectScale, kCollectScale};
    clover->transform().localPosition = {0, kCollectRise, 0};
  }
  SetTween(tA.Get(), true);
  SetTween(tS.Get(), false);
  GameUIPark::instance()->farmStr.push_back(farmData->id);
  if (tP) {
    tP->Play();
  } else {
    ResetTile();  // no fly-away to wait for
  }
}

void ZhuziAnimat::OnDrag()
{
  if (Collectable()) {
    Collect();
  }
}

void ZhuziAnimat::OnClick(bool press)
{
  if (Collectable()) {
    Collect();
  }
  if (press || iSend) {
    return;
  }
  iSend = true;
  if (GameUIPark* park = PanelLookup::Find<GameUIPark>("clover tile", "park")) {
    park->SendFarm();
  }
}
