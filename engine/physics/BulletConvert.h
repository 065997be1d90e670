#pragma once
// Conversions between engine math and Bullet's. Only physics sources include
// this (and with it Bullet); public headers stay free of Bullet.
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace engine::bullet {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat{float(q.x()), float(q.y()), float(q.z()), float(q.w())}.normalized();
}
inline btTransform Pose(Vec3 p, Quat q) {
    return btTransform(ToBt(q.normalized()), ToBt(p));
}

}  // namespace engine::bullet
