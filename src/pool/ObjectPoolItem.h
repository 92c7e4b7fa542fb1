#pragma once
// One entry of the pool's configuration: which template, how many copies up front, and
// whether the pool may make more once they are all in use.
#include "platform/core/object_template.h"

struct ObjectPoolItem {
    int amountToPool = 0;
    bd::ObjectTemplate objectToPool;
    bool shouldExpand = false;
};
