#pragma once
// The motion of the lucky box strip, without widgets: reward entries placed 300 units apart slide
// along the horizontal axis past a centre marker, speeding up from the slowest speed to cruise
// speed over the first zone of the roll and slowing down again over the last zone. Once the
// remaining distance is shorter than the way from the start edge to the marker, the next entry
// that enters becomes the end entry: it shows the rolled reward and the distance is re-based so
// the roll stops with that entry exactly under the marker.
//
// Positions are the entries' x in the strip's own space. Entries enter at the start edge (the left
// edge while the velocity is positive) and are dropped once they leave [leftEnd, rightEnd]. The
// view creates a widget for every spawned entry, moves it to the entry's x each frame and destroys
// it when the entry is dropped (the hooks below); what an entry shows is asked of pickReward.
// Main thread only.

#include "game/Scripts/Manager/LuckyBoxReward.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace game {

class LuckyBoxStrip {
public:
    static constexpr float kEntrySpacing = 300.0f;
    static constexpr int kInitialSpawnCalls = 15;
    static constexpr int kMaxSpawnsPerCall = 10;

    static inline bool isDebug = false;

    struct Entry {
        std::uint32_t id = 0;
        float x = 0.0f;
        std::optional<LuckyBoxReward> reward; // what the entry shows; none when the pools are empty
        bool isEnd = false;
    };

    // What a new entry shows (the manager's random pick from a random pool).
    std::function<std::optional<LuckyBoxReward>()> pickReward;
    std::function<void(const Entry&)> onEntrySpawned;
    // The entry has become the end entry (its reward is now the rolled one).
    std::function<void(const Entry&)> onEndSpawned;
    std::function<void(const Entry&)> onEntryRemoved;

    // The two edges and the marker, in the strip's space.
    void SetGeometry(float leftEnd, float rightEnd, float centerX);

    // Fills the still strip at view start: kInitialSpawnCalls placements at this velocity.
    void InitSpawn(float velocity);
    void StartRoll(const LuckyBoxReward& rewardData, float velocity, float targetDistance, float minVelocity,
                   float beginSlowingDistance, float endSlowingDistance);
    void StopRoll() { _isRoll = false; }
    // Drops every entry (the view's initialization).
    void Clear();

    // One frame of a running roll; true on the frame the roll comes to its end. Nothing moves while
    // no roll runs.
    bool Update(float deltaTime);
    // This frame's signed move; advances the travelled distance and ends the roll at the target.
    float CalculateStep(float deltaTime);
    void TrySpawnNewEntry(bool isEnd, bool isInit);

    bool IsRolling() const { return _isRoll; }
    bool IsEndSpawned() const { return _isEndSpawned; }
    float CurrentDistance() const { return _currentDistance; }
    float TargetDistance() const { return _targetDistance; }
    float DeltaStep() const { return _deltaStep; }
    float StartEdge() const { return _velocity < 0.0f ? _rightEnd : _leftEnd; }
    float EndEdge() const { return _velocity > 0.0f ? _rightEnd : _leftEnd; }
    float CenterX() const { return _centerX; }
    const std::vector<Entry>& Entries() const { return allSpawnedEntries; }
    const Entry* EndEntry() const;
    const LuckyBoxReward& RewardData() const { return _rewardData; }

private:
    Entry& SpawnEntry(float x);
    void MakeEndEntry(Entry& entry);
    void CalculateClosestEntry(const Entry& entry);
    Entry* FindEntry(std::uint32_t id);

    std::vector<Entry> allSpawnedEntries;
    float _leftEnd = -900.0f;
    float _rightEnd = 900.0f;
    float _centerX = 0.0f;

    bool _isEndSpawned = false;
    bool _isRoll = false;
    float _velocity = 0.0f;
    float _minVelocity = 0.0f;
    float _beginSlowingDistance = 0.0f;
    float _endSlowingDistance = 0.0f;
    float _deltaStep = 0.0f;
    float _targetDistance = 0.0f;
    float _currentDistance = 0.0f;
    float _closestDistance = std::numeric_limits<float>::infinity();
    std::uint32_t _closestEntry = 0; // 0: none
    std::uint32_t _endEntry = 0;     // 0: none
    std::uint32_t _nextId = 1;
    LuckyBoxReward _rewardData;
};

} // namespace game
