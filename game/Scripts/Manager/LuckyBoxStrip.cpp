/*
 * Moves a row of reward pictures past a centre point and brings the chosen one to rest there.
 * StartRoll stores the motion, then Update, called once a frame, works out the step, spawns
 * entries at the start edge, shifts the row and drops what has left it. The distance covered
 * drives both the speed and the moment the winning entry is spawned. _closestEntry, the entry
 * nearest the start edge, is the anchor from which the next one is spaced.
 */
#include "game/Scripts/Manager/LuckyBoxStrip.h"

#include "game/Scripts/Util/Log.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

} // namespace

void LuckyBoxStrip::SetGeometry(float leftEnd, float rightEnd, float centerX) {
    _leftEnd = leftEnd;
    _rightEnd = rightEnd;
    _centerX = centerX;
}

// Several calls are needed because the first one on an empty strip places a single entry and
// returns, and later calls are each capped in how many they add. Infinity lets the first measured
// distance win.
void LuckyBoxStrip::InitSpawn(float velocity) {
    _velocity = velocity;
    _closestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < kInitialSpawnCalls; ++i)
        TrySpawnNewEntry(false, true);
}

// Leaves the entries where they are, so a new roll continues from the picture on screen. The
// earlier winner loses its isEnd mark, and the reward is copied.
void LuckyBoxStrip::StartRoll(const LuckyBoxReward& rewardData, float velocity, float targetDistance,
                              float minVelocity, float beginSlowingDistance, float endSlowingDistance) {
    _rewardData = rewardData;
    _velocity = velocity;
    _targetDistance = targetDistance;
    _minVelocity = minVelocity;
    _beginSlowingDistance = beginSlowingDistance;
    _endSlowingDistance = endSlowingDistance;
    _isEndSpawned = false;
    _endEntry = 0;
    for (Entry& entry : allSpawnedEntries)
        entry.isEnd = false;
    _deltaStep = 0.0f;
    _isRoll = true;
    _currentDistance = 0.0f;
}

void LuckyBoxStrip::Clear() {
    allSpawnedEntries.clear();
    _closestEntry = 0;
    _endEntry = 0;
    _closestDistance = std::numeric_limits<float>::infinity();
}

bool LuckyBoxStrip::Update(float deltaTime) {
    if (!_isRoll)
        return false;
    _deltaStep = CalculateStep(deltaTime);
    _closestDistance = std::numeric_limits<float>::infinity();
    bool isEnd = false;
    // True once the distance left is shorter than the way from the start edge to the centre. It
    // stays true on later frames until a spawn takes the winning role.
    if (!_isEndSpawned)
        isEnd = (_targetDistance - _currentDistance) < (_centerX - StartEdge());
    TrySpawnNewEntry(isEnd, false);
    for (std::size_t i = 0; i < allSpawnedEntries.size();) {
        Entry& entry = allSpawnedEntries[i];
        entry.x += _deltaStep;
        if (entry.x < _leftEnd || entry.x > _rightEnd) {
            // Copied because erase invalidates the reference, and the callback runs after the
            // entry has left the list. The index stays put since the next entry has moved into
            // this place.
            const Entry removed = entry;
            allSpawnedEntries.erase(allSpawnedEntries.begin() + static_cast<std::ptrdiff_t>(i));
            if (onEntryRemoved)
                onEntryRemoved(removed);
            continue;
        }
        CalculateClosestEntry(entry);
        ++i;
    }
    return !_isRoll;
}

// With velocity 1000, minVelocity 200 and a beginning zone of 100, the speed at distance 50 is
// 600. A zone of 0 skips its branch, which also avoids dividing by zero.
float LuckyBoxStrip::CalculateStep(float deltaTime) {
    float velocity = _velocity;
    if (_currentDistance < _beginSlowingDistance) {
        velocity = Lerp(_velocity, _minVelocity, 1.0f - _currentDistance / _beginSlowingDistance);
    } else {
        const float remaining = _targetDistance - _currentDistance;
        if (_endSlowingDistance > remaining)
            velocity = Lerp(_velocity, _minVelocity, 1.0f - remaining / _endSlowingDistance);
    }
    float step = velocity * deltaTime;
    _currentDistance += std::fabs(step);
    // Trims the last step so the strip stops exactly on target: from 995 a step of 8 reaches 1003
    // of 1000, so 5 is returned. Update still applies this step before reporting the end.
    if (_currentDistance > _targetDistance) {
        const float excess = _currentDistance - _targetDistance;
        step = step >= 0.0f ? step - excess : step + excess;
        _currentDistance = _targetDistance;
        _isRoll = false;
    }
    return step;
}

void LuckyBoxStrip::TrySpawnNewEntry(bool isEnd, bool isInit) {
    if (FindEntry(_closestEntry) == nullptr) {
        Entry& first = SpawnEntry(isInit ? EndEdge() : StartEdge());
        _closestEntry = first.id;
        _closestDistance = std::fabs(StartEdge() - first.x);
        return;
    }
    // With a spacing of 100, say, a start edge at -250 and the anchor at 0, entries appear at -100
    // and -200, and -300 ends the loop.
    for (int i = 0; i < kMaxSpawnsPerCall; ++i) {
        const float position = FindEntry(_closestEntry)->x - kEntrySpacing;
        if (position <= StartEdge())
            break;
        Entry& spawned = SpawnEntry(position);
        if (isEnd && !_isEndSpawned)
            MakeEndEntry(spawned);
        CalculateClosestEntry(spawned);
        if (FindEntry(_closestEntry) == nullptr)
            break;
    }
}

const LuckyBoxStrip::Entry* LuckyBoxStrip::EndEntry() const {
    if (_endEntry == 0)
        return nullptr;
    for (const Entry& entry : allSpawnedEntries)
        if (entry.id == _endEntry)
            return &entry;
    return nullptr;
}

// The reference holds until the next entry is added or removed. Ids keep counting after Clear, so
// an old id does not match a new entry.
LuckyBoxStrip::Entry& LuckyBoxStrip::SpawnEntry(float x) {
    Entry entry;
    entry.id = _nextId++;
    entry.x = x;
    if (pickReward)
        entry.reward = pickReward();
    allSpawnedEntries.push_back(entry);
    if (onEntrySpawned)
        onEntrySpawned(allSpawnedEntries.back());
    return allSpawnedEntries.back();
}

void LuckyBoxStrip::MakeEndEntry(Entry& entry) {
    Log::Df(isDebug, "End spawned");
    entry.isEnd = true;
    entry.reward = _rewardData;
    _endEntry = entry.id;
    _isEndSpawned = true;
    // Sets the remaining distance to what this entry needs to reach the centre. Update still moves
    // it by _deltaStep this frame, hence the added step: with target 1000, centre 0, x -300 and
    // step 10 the distance becomes 710, and after the move both the entry and the roll have 290 to
    // go.
    _currentDistance = _targetDistance - (_centerX - entry.x) + std::fabs(_deltaStep);
    // SpawnEntry has already announced this entry with a random picture, so this call is where a
    // view learns of the real reward.
    if (onEndSpawned)
        onEndSpawned(entry);
}

void LuckyBoxStrip::CalculateClosestEntry(const Entry& entry) {
    const float distance = std::fabs(StartEdge() - entry.x);
    if (distance < _closestDistance) {
        _closestDistance = distance;
        _closestEntry = entry.id;
    }
}

LuckyBoxStrip::Entry* LuckyBoxStrip::FindEntry(std::uint32_t id) {
    if (id == 0)
        return nullptr;
    for (Entry& entry : allSpawnedEntries)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

} // namespace game
