#pragma once

// Kept beside the level records; no level file refers to it.
struct SpikeData {
    float x = 0.0f;
    float h = 0.0f;
};
