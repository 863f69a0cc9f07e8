/*
 * Fills a projectile's settings from its record. Every field is asked for whatever the type, so a
 * bullet record without throwAngle still logs it as missing and keeps 0. An unknown type name is
 * logged too and leaves the type at Bullet.
 */
#include "game/data/ProjectileData.h"

#include "game/data/RecordReader.h"

namespace game {

void ProjectileData::Read(RecordReader& reader) {
    reader.Field("id", id);
    reader.Field("lifeTime", lifeTime);
    reader.Field("isDetonateOnCollision", isDetonateOnCollision);
    reader.Field("damageArea", damageArea);
    reader.Field("damageCurve", damageCurve);
    reader.Field("throwAngle", throwAngle);
    reader.Field("ragdollKnockback", ragdollKnockback);
    reader.Field("type", type);
    reader.Field("model", model);
    reader.Field("instanceEffect", instanceEffect);
    reader.Field("projectileEffect", projectileEffect);
    reader.Field("impactEffect", impactEffect);
    reader.Field("instanceSound", instanceSound);
    reader.Field("projectileSound", projectileSound);
    reader.Field("impactSound", impactSound);
}

} // namespace game
