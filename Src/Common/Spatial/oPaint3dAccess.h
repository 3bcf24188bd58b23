#pragma once
// Painting into editor subjects (height-map layers, vertex colours): the
// brush tools find where the cursor meets the subject, paint pixels of a
// layer in strokes and save or restore a layer around a stroke for undo.
// Every operation has a default that does nothing: a class overrides what
// its layers support.

#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oInterval.h"
#include "Math/Vectors/oVec.h"
#include "Reflection/oAccess.h"

class oCBox3;
class oCTexture;
class oIRenderWindow;
class oCInputMousePosState;
struct oSTime;

class oI3dPaintAccess : public oIAccess
{
	oREFLECTED_VIRTUAL_CLASS(oI3dPaintAccess, oIAccess, 275919510)
public:
	// Brush settings and the description of one paintable sub-layer;
	// the classes that paint fill them in.
	struct oSBrushParams
	{};
	struct oSSubLayerInfo
	{
	};

	// Undefined unless overridden.
	virtual oCTriBool FindTerrainIntersection(oCSubject const&, unsigned layer, oCVec3 const& from, oCVec3 const& to,
		oCVec3& point, oCBox3& box) const
	{
		return oCTriBool();
	}
	virtual oCTriBool DrawPoint(oCSubject const&, unsigned layer, oCTexture*, oCInt2 pixel, oCVec2 const&,
		oSBrushParams const&, bool) const
	{
		return oCTriBool();
	}
	virtual void BeginStroke(oCSubject const&, unsigned layer) const {}
	virtual void EndStroke(oCSubject const&, unsigned layer) const {}
	virtual void CopyAreaToBrush(oCSubject const&, unsigned layer, oCInt2, oCVec2 const&, oSBrushParams&) const {}
	virtual void LineAction(oCSubject const&, unsigned layer, oCInt2, oCVec2 const& from, oCVec2 const& to, float,
		oSBrushParams&) const
	{
	}
	virtual bool FindTexturePixelSize(oCSubject const&, unsigned layer, oCInt2& size) const { return false; }
	// The layer's bytes before a stroke; empty unless overridden.
	virtual oCTBuffer<unsigned char> SaveDrawPass(oCSubject const&, unsigned layer) const { return oCTBuffer<unsigned char>(); }
	virtual void RestoreDrawPass(oCSubject const&, unsigned layer, oCTBuffer<unsigned char> const&) const {}
	virtual void Update(oCSubject const&, oSTime const&, oCInputMousePosState const&, oIRenderWindow const&) const {}
	virtual void GetLayerInfo(oCSubject const&, oCTVector<oSSubLayerInfo>&) const {}
};
