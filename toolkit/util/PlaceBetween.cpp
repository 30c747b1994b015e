/*
 * Averages two referenced positions on request: with x at 2 and 6, the object lands at x 4.
 */
#include "toolkit/util/PlaceBetween.h"

#include "engine/serial/FieldVisitor.h"

namespace toolkit {

void PlaceBetween::Visit(engine::FieldVisitor& v) {
    engine::Field(v, "obj1", obj1);
    engine::Field(v, "obj2", obj2);
}

void PlaceBetween::Place() {
    if (!obj1 || !obj2) return;
    GetTransform().SetPosition((obj1->Position() + obj2->Position()) * 0.5f);
}

}  // namespace toolkit
