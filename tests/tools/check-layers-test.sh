#!/usr/bin/env bash
# tools/check-layers on small trees: a clean one passes, and each kind of wrong include fails with
# a line naming the file.
set -uo pipefail
check="$1"
table="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# A tree with one header per folder that follows the table.
clean_tree() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree/src/game"/{core,ui,player,content} "$work/tree/src/engine/core" "$work/tree/src/app"
    cp "$table" "$work/tree/src/game/README.md"
    echo '#include "engine/core/Thing.h"' >"$work/tree/src/game/core/A.h"
    echo '#include "game/core/A.h"' >"$work/tree/src/game/player/P.h"
    printf '#include "game/core/A.h"\n#include "game/player/P.h"\n' >"$work/tree/src/game/ui/U.h"
    echo '#include "game/ui/U.h"' >"$work/tree/src/game/core/A.cpp"
    echo '#include "game/content/C.h"' >"$work/tree/src/game/content/C.cpp"
    echo '#include "game/content/C.h"' >"$work/tree/src/app/Main.cpp"
    echo '#include <vector>' >"$work/tree/src/engine/core/Thing.h"
}

expect() {
    local want=$1 name=$2 pattern=${3:-}
    local out status
    out=$("$check" "$work/tree" 2>&1)
    status=$?
    if [ "$want" = pass ] && [ "$status" -ne 0 ]; then
        echo "FAIL $name: expected a pass, got: $out"
        failed=1
    elif [ "$want" = fail ] && { [ "$status" -eq 0 ] || ! grep -q -- "$pattern" <<<"$out"; }; then
        echo "FAIL $name: expected a failure naming $pattern, got ($status): $out"
        failed=1
    else
        echo "ok   $name"
    fi
}

clean_tree
expect pass "a tree that follows the table"

clean_tree
echo '#include "game/ui/U.h"' >>"$work/tree/src/game/core/A.h"
expect fail "a core header including ui" "src/game/core/A.h:2"

clean_tree
echo '#include "game/content/C.h"' >>"$work/tree/src/game/ui/U.h"
expect fail "a ui header including content" "src/game/ui/U.h:3"

clean_tree
echo '#include "game/content/C.h"' >>"$work/tree/src/game/core/A.cpp"
expect fail "a core source including content" "src/game/core/A.cpp:2"

clean_tree
echo '#include "game/core/A.h"' >>"$work/tree/src/engine/core/Thing.h"
expect fail "the engine including the game" "src/engine/core/Thing.h:2"

clean_tree
echo '#include <nlohmann/json.hpp>' >>"$work/tree/src/game/ui/U.h"
expect fail "game code including nlohmann" "src/game/ui/U.h:3"

clean_tree
echo '#include <SDL2/SDL.h>' >>"$work/tree/src/app/Main.cpp"
expect fail "the app including SDL" "src/app/Main.cpp:2"

clean_tree
mkdir -p "$work/tree/src/game/cooking"
echo '#include "game/core/A.h"' >"$work/tree/src/game/cooking/K.h"
expect fail "a folder missing from the table" "cooking"

clean_tree
echo '#include "game/core/A.h"' >"$work/tree/src/game/Loose.h"
expect fail "a game file outside every folder" "src/game/Loose.h"

exit "$failed"
