#pragma once
// What every navigation level object shares: its class category in the
// level editor's catalogue.
//
//     void oCMyNavGo::StaticConstructor(oCMetaClass& meta) { oDetourSetGoMetaClassCategory(meta); }

class oIMetaClass;
class oCMetaClassCategory;

// "Detour", with the path-finding icon; made on first use.
oCMetaClassCategory const& oDetourGoMetaClassCategory();
void oDetourSetGoMetaClassCategory(oIMetaClass& meta);
