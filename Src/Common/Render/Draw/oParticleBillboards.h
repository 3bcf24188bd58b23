#pragma once
// Particle billboards: how a tank of particles becomes camera-facing quads.
//
// The tank (oCParticleTank) holds the particles an emitter keeps alive and
// says when its quads must be built again (its rebuild policy); the billboard
// renderer settings (oI3dBillboardParticleRendererSettings) give the sort
// mode and the sprite sheet; the draw's particle data (oSParticleDrawData)
// ties both to an orientation type. oCParticleBillboardBuilder writes four
// oCParticlesInterlacedVertex and, when asked, six indices per particle:
//
//     oCParticleBillboardBuilder builder;                 // keeps its sort list
//     if (builder.NeedRebuild(data, cameraWorld)) {
//         unsigned const n = builder.Rebuild(data, vertices, indices16, 2, cameraWorld, true);
//         ...upload n * 4 vertices and n * 6 indices...
//     }
//
// The camera matrix is the camera's world matrix: row 0 right, row 1 up,
// row 2 back, row 3 position. Vertices must hold 4 × live count entries and
// indices 6 × live count; a live count above the tank's slots is read as the
// slot count, so nothing past the tank or the buffers is touched. An
// orientation type above 4 faces the camera (type 0); a frame index that is
// not finite, or a sheet of 0 columns or rows, leaves the coordinates
// unchanged. The sort list persists and only grows. Main thread only; a
// builder is not reentrant.

#include <cstdint>

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"

struct oSParticleOrientType
{
	enum Type : unsigned
	{
		FaceCamera,   // "Face Camera": the camera's right and up
		UpFaceCamera, // "UpFaceCamera": the first axis, turned to face the camera
		AtFaceCamera, // "AtFaceCamera": the second axis, turned to face the camera
		Fix,          // "Fix": both axes as stored
		LookAtCamera, // "LookAtCamera": faces the camera around the second axis
		Count
	};
};

// A frame index of this value means "no sprite-sheet frame".
inline constexpr float c_fParticleNoFrame = 3.4028235e38f;

struct oSParticle
{
	oCVec3 m_v3Position = oCVec3(0.f, 0.f, 0.f); // world units, the quad's centre
	oCVec3 m_v3Axis0 = oCVec3(1.f, 0.f, 0.f);    // first axis (types 1 and 3)
	oCVec3 m_v3Axis1 = oCVec3(0.f, 1.f, 0.f);    // second axis (types 2, 3 and 4)
	oCColor m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
	oCVec2 m_v2Size = oCVec2(1.f, 1.f);  // half extents along right and up, world units
	oCVec2 m_v2Scale = oCVec2(1.f, 1.f); // multiplies the size
	oCVec2 m_v2Pivot = oCVec2(0.f, 0.f); // centre shift: 0.5 moves the centre onto an edge
	oCVec2 m_v2TexOffset = oCVec2(0.f, 0.f);
	float m_fLife = 1.f;                 // seconds left; 0 or less is a free slot
	float m_fAngle = 0.f;                // radians, around the normal
	float m_fFrame = c_fParticleNoFrame; // sprite-sheet frame, row by row
	float m_fExtra = 0.f;                // written as the second coordinates' u
};

class oCParticleTank
{
public:
	struct ERebuildPolicy
	{
		enum Type : unsigned
		{
			Always = 0,
			OnChange = 1,         // when the change counter moved
			OnChangeOrCamera = 2, // ... or the camera turned past the threshold
		};
	};

	oCTVector<oSParticle> m_aSlots;
	unsigned m_uLiveCount = 0;
	// The live particles are the first m_uLiveCount slots; otherwise every
	// slot with life above 0 is live.
	bool m_bPacked = true;
	unsigned m_uRebuildPolicy = ERebuildPolicy::Always;
	// Moved by the owner whenever a particle changes.
	uint32_t m_uChangeCounter = 0;
	// Policy 2: how far the camera's back or up axis may move before the quads
	// are built again (0: any change).
	float m_fCameraThreshold = 0.f;

	// What the last rebuild saw (the first look always rebuilds).
	uint32_t m_uBuiltChangeCounter = 0xFFFFFFFFu;
	oCVec3 m_v3BuiltCameraBack = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3BuiltCameraUp = oCVec3(0.f, 0.f, 0.f);

	// The render module's object for the tank (its GL buffers), null until
	// installed; after a lost context the uninstall only forgets its names.
	void* m_pRenderModuleObject = nullptr;
	bool m_bUninstalledByContextLoss = false;
};

// The GPU side of a trail: the same render-module slot as a particle tank.
class oCTrailTank
{
public:
	void* m_pRenderModuleObject = nullptr;
	bool m_bUninstalledByContextLoss = false;
};

class oI3dBillboardParticleRendererSettings
{
public:
	static constexpr unsigned c_uSortByDistance = 2;

	unsigned m_uSortMode = 0;     // 2: farthest first
	unsigned m_uSheetColumns = 1; // frames a row; 0 is no sheet
	unsigned m_uSheetRows = 1;    // 0 is no sheet
};

// What a particle draw carries.
struct oSParticleDrawData
{
	oCParticleTank* m_pTank = nullptr;
	oI3dBillboardParticleRendererSettings const* m_pSettings = nullptr;
	unsigned m_uOrientType = oSParticleOrientType::FaceCamera;
};

// 76 bytes, the layout the back end binds.
struct oCParticlesInterlacedVertex
{
	float m_afColor[4] = {1.f, 1.f, 1.f, 1.f}; // "inColor"; new RAM vertices start white
	float m_afNormal[3];                       // "normal"
	float m_afUv[2];                           // "inUVs"
	float m_fPad0;                             // 0
	float m_afPosition[3];                     // "position"
	float m_afUv2[2];                          // "inUV2s": the particle's extra value, 0
	float m_fPad1;                             // 0
	float m_afTangent[3];                      // "inTangent": the scaled, rotated right axis
};
static_assert(sizeof(oCParticlesInterlacedVertex) == 76, "the back end binds this layout");

// The cosines and sines of n turns (radians), to the bit what the C
// library's sincosf gives, the turns every rebuild path takes. With glibc on
// a processor with AVX2 and FMA (where glibc's sincosf is its FMA build) four
// at a time below 120 radians (eight with AVX-512 F and VL), after a
// first-use check against the library; otherwise, and for the rest, the
// library one at a time.
void oParticleTurns(float const* angles, unsigned n, float* cosines, float* sines);
// Whether oParticleTurns works in lanes here (the check passed).
bool oParticleTurnsInLanes();

class oCParticleBillboardBuilder
{
public:
	// Decides by the tank's policy; records the change counter it acts on.
	static bool NeedRebuild(oSParticleDrawData const& data, oCMatrix4 const& camera);
	// Writes the quads (and, with indices, their indices of indexBytes 2 or 4);
	// triangles selects six indices a quad (else four a particle, each group
	// one further). The number of particles written.
	unsigned Rebuild(oSParticleDrawData const& data, oCParticlesInterlacedVertex* vertices, void* indices, unsigned indexBytes,
		oCMatrix4 const& camera, bool triangles);

	// The particles to write, in writing order (sorted farthest from the eye
	// first when asked; a NaN distance goes last). Rebuild lists them this
	// way, except a packed tank left in storage order, whose slots it reads
	// as they are.
	unsigned ListParticles(oCParticleTank const& tank, bool sortByDistance, oCVec3 const& eye);
	oSParticle const* GetListed(unsigned i) const { return m_aSortList[i].m_pParticle; }
	unsigned GetSortCapacity() const { return m_aSortList.GetLength(); }

	// How Rebuild writes. Every path writes the same bytes (save which NaN
	// comes through where two NaNs meet, the compiler's choice in any path);
	// Scalar, one particle at a time, is the reference the others are
	// tested against.
	// Sse2 works on four particles at once, Avx2 on eight (on a processor
	// without AVX2 and FMA it is Sse2), Avx512 as Avx2 with AVX-512's twice
	// as many registers (without AVX-512 F and VL it is Avx2), each with the
	// rest one at a time; Fast is the best the processor has.
	struct EPath
	{
		enum Type : unsigned
		{
			Fast,
			Scalar,
			Sse2,
			Avx2,
			Avx512,
		};
	};
	void SetPath(unsigned path) { m_uPath = path; }

private:
	struct oSSortEntry
	{
		oSParticle const* m_pParticle;
		float m_fSquareDistance;
	};

	oCTVector<oSSortEntry> m_aSortList;
	unsigned m_uPath = EPath::Fast;
};
