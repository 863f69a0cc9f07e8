#include "engine/physics/SphereTriangleSweep.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

// The point of the triangle nearest to p (Ericson, Real-Time Collision Detection, 5.1.5).
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const btScalar denom = btScalar(1) / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// The nearest points of segments p0-p1 and q0-q1 (Ericson 5.1.9): their parameters s and t.
void ClosestSegmentSegment(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1,
                           btScalar& s, btScalar& t) {
    const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    const btScalar eps = btScalar(1e-12);
    if (a <= eps && e <= eps) {
        s = t = 0;
        return;
    }
    if (a <= eps) {
        s = 0;
        t = btClamped(f / e, btScalar(0), btScalar(1));
        return;
    }
    const btScalar c = d1.dot(r);
    if (e <= eps) {
        t = 0;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
        return;
    }
    const btScalar b = d1.dot(d2), denom = a * e - b * b;
    s = denom > eps ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
    t = (b * s + f) / e;
    if (t < 0) {
        t = 0;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
    } else if (t > 1) {
        t = 1;
        s = btClamped((b - c) / a, btScalar(0), btScalar(1));
    }
}

// The first touch; where several features touch at once (a side flat against a face), the middle
// of their points.
struct Best {
    btScalar t = 0;
    btVector3 sum{0, 0, 0};
    int count = 0;
    bool found = false;
    void Offer(btScalar at, const btVector3& on) {
        const btScalar same = btScalar(1e-5);
        if (!found || at < t - same) {
            t = at;
            sum = on;
            count = 1;
            found = true;
        } else if (at <= t + same) {
            t = std::min(t, at);
            sum += on;
            ++count;
        }
    }
    btVector3 Point() const { return sum / btScalar(count); }
};

} // namespace

bool SweepSphereTriangle(const btVector3& from, const btVector3& direction, btScalar length, btScalar radius,
                         const btVector3* t, SphereTriangleHit& hit) {
    const btVector3 &a = t[0], &b = t[1], &c = t[2];
    btVector3 n = (b - a).cross(c - a);
    const btScalar area = n.length();
    if (!(area > btScalar(1e-12)))
        return false; // no surface to meet
    n /= area;
    const btScalar r2 = radius * radius;

    // Already touching: a hit at the start when it moves toward the triangle.
    const btVector3 q0 = ClosestOnTriangle(from, a, b, c);
    const btVector3 away0 = from - q0;
    const btScalar d2 = away0.length2();
    if (d2 <= r2) {
        btVector3 out = d2 > btScalar(1e-12) ? away0 / std::sqrt(d2) : (n.dot(from - a) >= 0 ? n : -n);
        if (direction.dot(out) >= 0)
            return false;
        hit.distance = 0;
        hit.point = q0;
        hit.normal = out;
        return true;
    }

    Best best;
    // The face: the plane moved out by the radius, toward the side the sphere starts on.
    const btVector3 side = n.dot(from - a) >= 0 ? n : -n;
    const btScalar height = side.dot(from - a);
    const btScalar closing = -side.dot(direction);
    if (closing > btScalar(1e-9)) {
        const btScalar at = (height - radius) / closing;
        if (at >= 0 && at <= length) {
            const btVector3 onPlane = from + direction * at - side * radius;
            if (ClosestOnTriangle(onPlane, a, b, c).distance2(onPlane) <= btScalar(1e-10))
                best.Offer(at, onPlane);
        }
    }
    // The edges: a ray against a cylinder of the radius around each.
    const btVector3* corners[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        const btVector3& e0 = *corners[i];
        const btVector3& e1 = *corners[(i + 1) % 3];
        const btVector3 e = e1 - e0, m = from - e0;
        const btScalar ee = e.dot(e), me = m.dot(e), de = direction.dot(e);
        const btScalar qa = ee - de * de; // |direction| is 1
        if (qa <= btScalar(1e-12) * ee)
            continue; // along the edge: its corners decide
        const btScalar qb = ee * m.dot(direction) - me * de;
        const btScalar qc = ee * (m.dot(m) - r2) - me * me;
        const btScalar disc = qb * qb - qa * qc;
        if (disc < 0)
            continue;
        const btScalar at = (-qb - std::sqrt(disc)) / qa;
        if (at < 0 || at > length)
            continue;
        const btScalar s = (me + at * de) / ee;
        if (s >= 0 && s <= 1)
            best.Offer(at, e0 + e * s);
    }
    // The corners: a ray against a sphere of the radius around each.
    for (const btVector3* v : corners) {
        const btVector3 m = from - *v;
        const btScalar mb = m.dot(direction);
        const btScalar mc = m.dot(m) - r2;
        const btScalar disc = mb * mb - mc;
        if (disc < 0)
            continue;
        const btScalar at = -mb - std::sqrt(disc);
        if (at >= 0 && at <= length)
            best.Offer(at, *v);
    }
    if (!best.found)
        return false;
    hit.distance = best.t;
    hit.point = best.Point();
    const btVector3 centre = from + direction * best.t;
    const btVector3 out = centre - best.Point();
    const btScalar len = out.length();
    hit.normal = len > btScalar(1e-9) ? out / len : side;
    return true;
}

bool SweepCapsuleTriangle(const btVector3& p0, const btVector3& p1, const btVector3& direction,
                          btScalar length, btScalar radius, const btVector3* t, SphereTriangleHit& hit) {
    const btVector3 u = p1 - p0;
    const btScalar uu = u.length2();
    if (uu < btScalar(1e-12))
        return SweepSphereTriangle(p0, direction, length, radius, t, hit);
    const btVector3 &a = t[0], &b = t[1], &c = t[2];
    btVector3 n = (b - a).cross(c - a);
    const btScalar area = n.length();
    if (!(area > btScalar(1e-12)))
        return false;
    n /= area;
    const btScalar r2 = radius * radius;
    const btVector3* corners[3] = {&a, &b, &c};

    // Already touching: the nearest points of the segment and the triangle at the start.
    btVector3 onSegment = p0, onTriangle = ClosestOnTriangle(p0, a, b, c);
    btScalar nearest = onTriangle.distance2(p0);
    const auto consider = [&](const btVector3& from, const btVector3& to) {
        const btScalar d = from.distance2(to);
        if (d < nearest) {
            nearest = d;
            onSegment = from;
            onTriangle = to;
        }
    };
    consider(p1, ClosestOnTriangle(p1, a, b, c));
    for (int i = 0; i < 3; ++i) {
        btScalar s = 0, w = 0;
        const btVector3& e0 = *corners[i];
        const btVector3& e1 = *corners[(i + 1) % 3];
        ClosestSegmentSegment(p0, p1, e0, e1, s, w);
        consider(p0 + u * s, e0 + (e1 - e0) * w);
    }
    const btScalar h0 = n.dot(p0 - a), h1 = n.dot(p1 - a);
    bool crosses = false;
    if ((h0 < 0) != (h1 < 0)) { // through the plane: through the triangle too?
        const btVector3 x = p0 + u * (h0 / (h0 - h1));
        crosses = ClosestOnTriangle(x, a, b, c).distance2(x) <= btScalar(1e-10);
    }
    if (crosses || nearest <= r2) {
        btVector3 out;
        if (!crosses && nearest > btScalar(1e-12))
            out = (onSegment - onTriangle) / std::sqrt(nearest);
        else
            out = n.dot((p0 + p1) * btScalar(0.5) - a) >= 0 ? n : -n;
        if (direction.dot(out) >= 0)
            return false;
        hit.distance = 0;
        hit.point = onTriangle;
        hit.normal = out;
        return true;
    }

    // Clear at the start: the first of its end spheres, its side against a corner and its side
    // against an edge.
    Best best;
    SphereTriangleHit end;
    if (SweepSphereTriangle(p0, direction, length, radius, t, end))
        best.Offer(end.distance, end.point);
    if (SweepSphereTriangle(p1, direction, length, radius, t, end))
        best.Offer(end.distance, end.point);
    // A corner against the side: the corner moves along -direction toward the cylinder round p0-p1.
    for (const btVector3* v : corners) {
        const btVector3 m = *v - p0, back = -direction;
        const btScalar mu = m.dot(u), du = back.dot(u);
        const btScalar qa = uu - du * du;
        if (qa <= btScalar(1e-12) * uu)
            continue; // along the axis: the end spheres decide
        const btScalar qb = uu * m.dot(back) - mu * du;
        const btScalar qc = uu * (m.dot(m) - r2) - mu * mu;
        const btScalar disc = qb * qb - qa * qc;
        if (disc < 0)
            continue;
        const btScalar at = (-qb - std::sqrt(disc)) / qa;
        if (at < 0 || at > length)
            continue;
        const btScalar s = (mu + at * du) / uu;
        if (s >= 0 && s <= 1)
            best.Offer(at, *v);
    }
    // An edge against the side: the two lines close to the radius.
    for (int i = 0; i < 3; ++i) {
        const btVector3& e0 = *corners[i];
        const btVector3 e = *corners[(i + 1) % 3] - e0;
        btVector3 k = u.cross(e);
        const btScalar kl = k.length();
        if (kl <= btScalar(1e-9) * std::sqrt(uu * e.length2()))
            continue; // parallel: the ends and corners decide
        k /= kl;
        const btScalar f0 = k.dot(p0 - e0), rate = k.dot(direction);
        if (std::abs(f0) <= radius || f0 * rate >= 0)
            continue; // within the radius already (the ends and corners decide) or not closing
        const btScalar at = ((f0 > 0 ? radius : -radius) - f0) / rate;
        if (at < 0 || at > length)
            continue;
        btScalar s = 0, w = 0;
        const btVector3 q0 = p0 + direction * at;
        // The nearest points of the two lines, which must lie within both segments.
        const btVector3 r = q0 - e0;
        const btScalar ue = u.dot(e), ee = e.dot(e), ur = u.dot(r), er = e.dot(r);
        const btScalar denom = uu * ee - ue * ue;
        if (denom <= btScalar(1e-12))
            continue;
        s = (ue * er - ee * ur) / denom;
        w = (uu * er - ue * ur) / denom;
        if (s >= 0 && s <= 1 && w >= 0 && w <= 1)
            best.Offer(at, e0 + e * w);
    }
    if (!best.found)
        return false;
    hit.distance = best.t;
    hit.point = best.Point();
    // The normal: from the contact on the triangle toward the nearest point of the moved axis.
    const btVector3 q0 = p0 + direction * best.t;
    const btVector3 point = best.Point();
    const btScalar along = btClamped((point - q0).dot(u) / uu, btScalar(0), btScalar(1));
    const btVector3 out = q0 + u * along - point;
    const btScalar len = out.length();
    hit.normal = len > btScalar(1e-9) ? out / len : (n.dot(p0 - a) >= 0 ? n : -n);
    return true;
}

} // namespace engine::physics_detail
