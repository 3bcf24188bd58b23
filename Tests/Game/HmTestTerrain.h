#pragma once
// Terrains filled for the terrain tests: heights from a function, a colour
// layer and a byte mask of one value, generators set up.

#include <gtest/gtest.h>

#include <vector>

#include "Game/Terrain/oBasicHeightMapGo.h"
#include "HmTestParts.h"

// A terrain of n × n points over size × size: heights from f(x, z) in
// layer 0, a colour layer 1 and a byte mask (layer 2) of one value.
template <class F>
inline void oFillHills(oCBasicHeightMapGo& hm, unsigned n, float size, F&& height, unsigned char mask, std::vector<oIHmGenerator*> const& gens)
{
	ASSERT_TRUE(hm.SetSize(oCVec2(size, size)));
	std::vector<float> h(size_t(n) * n);
	for (unsigned z = 0; z < n; ++z)
		for (unsigned x = 0; x < n; ++x)
			h[x + size_t(n) * z] = height(x, z);
	oCHmInputLayerHeight* heights = oHmNewOwned<oCHmInputLayerHeight>();
	ASSERT_TRUE(heights->SetHeights(oCUInt2(n, n), oCTBuffer<float const>(h.data(), unsigned(h.size()))));
	oCHmInputLayerColor* ground = oHmNewOwned<oCHmInputLayerColor>();
	std::vector<oCColor4u> const colours(h.size(), oCColor4u(255, 0, 0, 0));
	ASSERT_TRUE(ground->SetColors(oCUInt2(n, n), oCTBuffer<oCColor4u const>(colours.data(), unsigned(colours.size()))));
	oCHmInputLayerByteColorChannel* bytes = oHmNewOwned<oCHmInputLayerByteColorChannel>();
	std::vector<unsigned char> const b(h.size(), mask);
	ASSERT_TRUE(bytes->SetBytes(oCUInt2(n, n), oCTBuffer<unsigned char const>(b.data(), unsigned(b.size()))));
	hm.GrabInputLayers().AddCopy(heights);
	hm.GrabInputLayers().AddCopy(ground);
	hm.GrabInputLayers().AddCopy(bytes);
	for (oIHmGenerator* g : gens)
		hm.GrabGenerators().AddCopy(g);
	hm.SetupAll();
}
inline void oFillFlat(oCBasicHeightMapGo& hm, unsigned n, float size, std::vector<oIHmGenerator*> const& gens)
{
	oFillHills(
		hm, n, size, [](unsigned, unsigned) { return 0.f; }, 255, gens);
}
