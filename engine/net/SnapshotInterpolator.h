#pragma once
// Smooths the poses of a remote object. Snapshots are stamped with the sender's clock; the
// interpolator learns the offset to the local clock from the fastest arrival seen and renders
// `delay` seconds behind the newest data: linear position, spherical rotation between the two
// snapshots around the render time; past the newest one it extrapolates along the last velocity
// for at most `maxExtrapolation` seconds, then holds.

#include "engine/net/NetTypes.h"

#include <deque>
#include <optional>

namespace engine::net {

class SnapshotInterpolator {
public:
    struct Config {
        double delay = 0.1;
        double maxExtrapolation = 0.1;
        std::size_t capacity = 32;
    };

    SnapshotInterpolator() = default;
    explicit SnapshotInterpolator(Config config) : config_(config) {}

    // A pose the sender had at senderTime, arriving at localTime. Snapshots not newer than the
    // newest one held are ignored (late or repeated packets).
    void Push(double senderTime, double localTime, const Pose& pose);
    // The pose to show at localTime; none before the first snapshot.
    std::optional<Pose> Sample(double localTime) const;
    void Clear();
    std::size_t Size() const { return snapshots_.size(); }

private:
    struct Snapshot {
        double time;
        Pose pose;
    };
    Config config_;
    std::deque<Snapshot> snapshots_;
    double offset_ = 0.0; // local - sender, smallest seen
    bool hasOffset_ = false;
};

} // namespace engine::net
