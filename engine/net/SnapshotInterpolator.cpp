/*
 * Turns timestamped poses into a smooth motion: Push stores them in time order and learns the
 * clock offset, and Sample maps local time onto the sender's clock and blends or extrapolates.
 * Push keeps times strictly increasing, which Sample relies on for its search and divisions.
 */
#include "engine/net/SnapshotInterpolator.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace engine::net {

void SnapshotInterpolator::Push(double senderTime, double localTime, const Pose& pose) {
    if (!std::isfinite(senderTime) || !std::isfinite(localTime))
        return;
    if (!snapshots_.empty() && senderTime <= snapshots_.back().time)
        return;
    double offset = localTime - senderTime;
    // The smallest offset belongs to the least delayed packet: arrivals 0.08 s and then 0.05 s
    // after their stamps leave 0.05.
    if (!hasOffset_ || offset < offset_) {
        offset_ = offset;
        hasOffset_ = true;
    }
    snapshots_.push_back({senderTime, pose});
    // At least two are kept, whatever the capacity, because extrapolation needs a pair.
    while (snapshots_.size() > std::max<std::size_t>(config_.capacity, 2))
        snapshots_.pop_front();
}

std::optional<Pose> SnapshotInterpolator::Sample(double localTime) const {
    if (snapshots_.empty())
        return std::nullopt;
    // With offset 0.05 and delay 0.1, local time 10.15 shows sender time 10.0.
    const double t = localTime - offset_ - config_.delay;
    const Snapshot& first = snapshots_.front();
    if (t <= first.time)
        return first.pose;
    const Snapshot& last = snapshots_.back();
    if (t >= last.time) {
        if (snapshots_.size() < 2)
            return last.pose;
        const Snapshot& prev = snapshots_[snapshots_.size() - 2];
        double ahead = std::min(t - last.time, config_.maxExtrapolation);
        glm::vec3 velocity =
            (last.pose.position - prev.pose.position) / static_cast<float>(last.time - prev.time);
        Pose p = last.pose;
        p.position += velocity * static_cast<float>(ahead);
        return p;
    }
    // Here t lies strictly between the first and last times, so `next` is neither begin nor end
    // and `next - 1` is valid.
    auto next = std::upper_bound(snapshots_.begin(), snapshots_.end(), t,
                                 [](double v, const Snapshot& s) { return v < s.time; });
    const Snapshot& b = *next;
    const Snapshot& a = *(next - 1);
    auto u = static_cast<float>((t - a.time) / (b.time - a.time));
    Pose p;
    p.position = glm::mix(a.pose.position, b.pose.position, u);
    p.rotation = glm::slerp(a.pose.rotation, b.pose.rotation, u);
    return p;
}

void SnapshotInterpolator::Clear() {
    snapshots_.clear();
    hasOffset_ = false;
    offset_ = 0.0;
}

} // namespace engine::net
