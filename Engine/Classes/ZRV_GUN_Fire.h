#ifndef ZRV_GUN_FIRE_H
#define ZRV_GUN_FIRE_H
// The behaviour of every shooting weapon: each shot becomes a projectile of
// the block's creator, or an instant hit along a ray without one. A muzzle
// flash shows for a moment after each shot, cycling its texture frames.
#include "ZRV_GUN_Gun.h"
#include "ZRV_TFragArray.h"
#include "ZRV_GO_GameObject.h"

class ZRV_GUN_Fire : public ZRV_GUN_Gun
{
public:
    // Seconds the flash stays after a shot.
    static constexpr double FLASH_TIME = 0.15;

    explicit ZRV_GUN_Fire(nSceneNode* flash);

    void update(double time, double frame_time, int frame_id) override;
    bool fire(ZRV_GO_GameObject* target) override;
    int getKind() const override { return FIRE; }
    float getMinRange() const override;
    float getMaxRange() const override;
    void setAimMatrix(const matrix44& aim) override;

    void spawnProjectile(ZRV_GO_GameObject* target);
    int getFlashFrame() const { return m_i_flash_frame; }

private:
    struct Shot
    {
        nRef<ZRV_GO_GameObject> target;
        bool done = false;
    };

    // The projectile type of the creator's prototype, -1 for instant hits.
    int getProjectileType() const;
    void showFlash();
    void updateFlash(double frame_time);
    void shoot(Shot& shot);
    void launch(ZRV_GO_GameObject* projectile, ZRV_GO_GameObject* target);

    ZRV_TFragArray<Shot> m_shots;
    int m_i_flash_frame = 0;
    double m_d_flash_timer = 0.0;
};

#endif
