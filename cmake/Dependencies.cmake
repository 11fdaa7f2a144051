# Every dependency comes from Debian's packages; see README for the list.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(glm REQUIRED CONFIG)
find_package(Bullet REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h)

# Recast/Detour ship neither CMake nor pkg-config files.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
  add_library(Recast::${lib} UNKNOWN IMPORTED)
  set_target_properties(Recast::${lib} PROPERTIES
    IMPORTED_LOCATION ${${lib}_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR})
endforeach()

add_library(Bullet::Bullet INTERFACE IMPORTED)
set_target_properties(Bullet::Bullet PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${BULLET_INCLUDE_DIRS}"
  INTERFACE_LINK_LIBRARIES "${BULLET_LIBRARIES}")

if(FRYDAY_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(FRYDAY_BENCH)
  find_package(benchmark REQUIRED)
endif()
