# Bullet as web/deps builds it: linear math, collision and dynamics only (CMake's own FindBullet
# also asks for the soft-body library, which the game does not use). Sets what that module sets.
find_path(BULLET_INCLUDE_DIR btBulletDynamicsCommon.h PATH_SUFFIXES bullet)
find_library(BULLET_DYNAMICS_LIBRARY BulletDynamics)
find_library(BULLET_COLLISION_LIBRARY BulletCollision)
find_library(BULLET_MATH_LIBRARY LinearMath)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Bullet DEFAULT_MSG BULLET_DYNAMICS_LIBRARY BULLET_COLLISION_LIBRARY
                                  BULLET_MATH_LIBRARY BULLET_INCLUDE_DIR)
if(BULLET_FOUND)
    set(BULLET_INCLUDE_DIRS ${BULLET_INCLUDE_DIR})
    set(BULLET_LIBRARIES ${BULLET_DYNAMICS_LIBRARY} ${BULLET_COLLISION_LIBRARY} ${BULLET_MATH_LIBRARY})
endif()
