/*
 * Names each field of the store settings and of their nested records for a visitor, in one place
 * per type.
 */
#include "game/settings/Store.hpp"

namespace vantor::application::settings {

void Store::TRS::VisitFields(engine::FieldVisitor& v) {
    v.Field("position", position);
    v.Field("rotation", rotation);
    v.Field("scale", scale);
}

void Store::ItemRepresentation::VisitFields(engine::FieldVisitor& v) {
    v.Field("mesh", mesh);
    v.Field("outlineSprite", outlineSprite);
    v.Field("fillSprite", fillSprite);
}

void Store::VisitFields(engine::FieldVisitor& v) {
    v.Field("stickRendererParams", stickRendererParams);
    v.Field("skinRendererParams", skinRendererParams);
    // The list goes through VisitRecords, unlike the two single placements above.
    engine::VisitRecords(v, "itemRepresentations", itemRepresentations);
}

}  // namespace vantor::application::settings
