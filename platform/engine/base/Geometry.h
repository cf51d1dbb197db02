/*
 * Provides plain float value types for positions, extents and axis-aligned rectangles, where a
 * Rect is an origin Point plus a Size. The edge getters compute their results on each call and the
 * hit tests build on them, so no cached edge can fall out of date when a field is changed.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace rp {

struct Point {
  float x = 0;
  float y = 0;

  constexpr Point() = default;
  constexpr Point(float px, float py) : x(px), y(py) {}
  constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
  constexpr Point operator*(float s) const { return {x * s, y * s}; }
  // Compares the floats exactly, with no tolerance, so points computed by different routes may be
  // unequal through rounding alone.
  constexpr bool operator==(const Point&) const = default;
  float length() const { return std::hypot(x, y); }
};

struct Size {
  float width = 0;
  float height = 0;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr bool operator==(const Size&) const = default;
};

// The size is kept as given, without normalising: when a negative width puts getMaxX below
// getMinX, containsPoint is false for every point.
struct Rect {
  Point origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Point o, Size s) : origin(o), size(s) {}
  constexpr bool operator==(const Rect&) const = default;

  constexpr float getMinX() const { return origin.x; }
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMidX() const { return origin.x + size.width / 2; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMaxY() const { return origin.y + size.height; }
  constexpr float getMidY() const { return origin.y + size.height / 2; }
  // Edges count as inside.
  constexpr bool containsPoint(Point p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  constexpr bool intersectsRect(const Rect& o) const {
    // Two rectangles are apart when one ends before the other starts on either axis. The
    // comparisons are strict, so touching counts: x ranges 0 to 10 and 10 to 20 intersect if the y
    // ranges also meet.
    return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() || o.getMaxY() < getMinY());
  }
};

}  // namespace rp
