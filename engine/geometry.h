#pragma once
#include <algorithm>
#include <cmath>

namespace pomrin {

struct Point {
  double x = 0, y = 0;
};

// An axis-aligned rectangle; empty when w or h is not positive.
struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool contains(Point p) const {
    return !empty() && p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
  }
  // Closed intersection: touching edges count as overlap, as a bounding-box test does.
  bool overlaps(const Rect& o) const {
    return !empty() && !o.empty() && x <= o.x + o.w && o.x <= x + w && y <= o.y + o.h &&
           o.y <= y + h;
  }
  Rect united(const Rect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    double r = std::max(x + w, o.x + o.w), b = std::max(y + h, o.y + o.h);
    return Rect{l, t, r - l, b - t};
  }
};

// Scale then translate: p' = (p.x * sx + tx, p.y * sy + ty). The stage has no rotation.
struct Transform {
  double sx = 1, sy = 1, tx = 0, ty = 0;
  Point apply(Point p) const { return Point{p.x * sx + tx, p.y * sy + ty}; }
  Transform then(const Transform& outer) const {
    return Transform{sx * outer.sx, sy * outer.sy, tx * outer.sx + outer.tx,
                     ty * outer.sy + outer.ty};
  }
  Rect apply(const Rect& r) const {
    if (r.empty()) return r;
    Point a = apply(Point{r.x, r.y}), b = apply(Point{r.x + r.w, r.y + r.h});
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
};

}  // namespace pomrin
