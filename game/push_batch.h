// The pushes of a destroyed ship's burst of blasts, applied in one pass over the ships.
//
// A burst sets off some ten blasts at one point, one after another; each pushes every ship in
// its range (explosion.cpp). Nothing between them reads or moves a ship, and a ship's push
// depends on nothing but its own fields and the blast, so a ship may take every blast of the
// burst in turn: its distance to the point and its bearing to it are then worked out once, by
// the very operations each blast would use, and each blast in range changes its push exactly
// as it would have, in the same order. The ships' results are those of one walk per blast.
//
// While a PushBatch lives, the blasts' pushes are held back, and they are applied when it ends;
// nothing may read or change a ship's position, radius or push in the meantime.
#pragma once

class PushBatch {
public:
    PushBatch();
    ~PushBatch();
    PushBatch(const PushBatch&) = delete;
    PushBatch& operator=(const PushBatch&) = delete;

private:
    bool holds_;  // the switch was on when it began
};
