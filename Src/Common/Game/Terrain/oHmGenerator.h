#pragma once
// oIHmGenerator: the base of everything a height-map terrain derives from
// its input layers (render tiles, scattered geometry, collision, grass,
// navigation input). The terrain (oCBasicHeightMapGo) owns its generators,
// binds them with Setup after loading and drives them:
//
//     Setup(hm)                      after the terrain's list is read
//     OnGameRegister()               on the terrain's registration
//     Generate({false, true})        once, after the registration completes
//     Update(time)                   every frame, enabled or not
//     Generate({false, false})       when a layer it selects was modified
//     OnGameUnregister(); Destroy()  on the terrain's unregistration
//
// A disabled generator is destroyed instead of generated. The main selector
// names the height layer (oCHmInputLayerHeight) it reads; kinds register
// more selectors in the list after the base's Setup. Without a main layer
// the derived values come from the terrain's own buffers.

#include "Game/Terrain/oHmInputLayer.h"
#include "Math/Geometry/oInterval.h"

class oCBasicHeightMapGo;
class oCBox3;
class oCDebugDrawInfo;
class oCGameScene;
class oCImRenderer;
struct oSTime;

// What a generation asks for.
struct oCHmGenerationOptions
{
	// Every tile, whether its input rectangle was invalidated or not.
	bool m_bForceAllTiles = false;
	// Reload the material references and reapply their parameters.
	bool m_bReloadMaterials = false;
};

// Tile (c, r) of n × n over a grid of points: with a base size b = points / n
// per axis, the tile starts at point c·b and spans b + 1 points, so that
// neighbours share their border points; the last column and row run to the
// last point, however the count divides. The render and the physics tiles
// share this layout, so that their surfaces meet.
void oHmTileLayout(oCUInt2 const& points, unsigned n, unsigned c, unsigned r, oCInt2& origin, oCInt2& size);

class oIHmGenerator : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIHmGenerator, oISerializable, 284589907)
	oREFLECTED_ABSTRACT
public:
	oIHmGenerator() = default;
	oIHmGenerator(oIHmGenerator const&) = delete;
	oIHmGenerator& operator=(oIHmGenerator const&) = delete;

	// Enabled flag; from minor 1 the main selector (embedded); from minor 2
	// the name.
	bool Serialize(oISerializer& s) override;
	// The name, else the default short name.
	void BuildShortName(oCTString<char>& out) const override;

	virtual void OnGameRegister() {}
	virtual void OnGameUnregister() {}
	virtual void Setup(oCBasicHeightMapGo& hm);
	virtual void OnTransformChanged() {}
	virtual void Generate(oCHmGenerationOptions const& options) = 0;
	// Removes everything the generator produced.
	virtual void Destroy() = 0;
	virtual void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const {}
	virtual void Update(oSTime const& time) {}
	virtual void SetVisible(bool visible) {}
	// Undefined in the base: the generator knows no surface.
	virtual oCTriBool FindTerrainIntersection(unsigned index, oCVec3 const& start, oCVec3 const& end, oCVec3& hit, oCBox3& box) const
	{
		return oCTriBool();
	}

	// The terrain's InvalidateAll, then a generation of all its generators
	// with {false, true}.
	void Invalidate();
	// When enabled: Destroy, then Generate({false, true}) / ({true, true}).
	void Rebuild();
	void ForceRebuildAll();

	oCBasicHeightMapGo* GetHm() const { return m_pHm; }
	oCGameScene* GetScene() const;
	bool IsEnabled() const { return m_bEnabled; }
	void SetEnabled(bool enabled) { m_bEnabled = enabled; }
	oCTString<char> const& GetName() const { return m_sName; }
	void SetName(oCTStr<char> const& name) { m_sName = oCTString<char>(name); }
	oCHmInputLayerSelector& GrabMainSelector() { return m_oMainSelector; }
	oCHmInputLayerSelectorList const& GetSelectorList() const { return m_oSelectors; }

	// --- derived values: of the main layer, else of the terrain's own buffer ----
	oCHmInputLayerHeight* GetMainInputLayer() const;
	bool GetMainInputLayerHeightsIsValid() const { return GetMainInputLayer() != nullptr; }
	oCVec2 GetWorldSize() const;
	oCUInt2 GetMainInputLayerPointSize() const;
	// World size / point count per axis; (0, 0) without points.
	oCVec2 GetMainInputLayerSizeByPoint() const;
	// The layer's cached pair (recomputed when stale); (0, 0) without a layer.
	oCVec2 GetMainInputLayerMinMaxHeights() const;
	oCTBuffer<float const> GetMainInputLayerHeights() const;
	// The same with the point count as its dimensions; empty when the buffer
	// does not cover its grid.
	oCTBuffer2<float const> GetMainInputLayerHeights2() const;
	// For modification: the layer's minimum and maximum become stale.
	oCTBuffer<float> GrabMainInputLayerHeights();

protected:
	bool m_bEnabled = true;
	oCHmInputLayerSelector m_oMainSelector;
	oCTString<char> m_sName;
	oCBasicHeightMapGo* m_pHm = nullptr;
	oCHmInputLayerSelectorList m_oSelectors;
};
