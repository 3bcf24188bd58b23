#pragma once
// The particle tank: the store of one set of particles, what emitters write,
// effectors change and renderers read. A tank is a resource served by
// g_oParticleTankLibrary (every effect's holder asks for a dynamic one, the
// billboard merger one per merge group; tanks can also be loaded from object
// files) and installed into the render module, which keeps its vertex
// buffers in the resource's hardware-object slot (m_pApiData).
//
//     oCTResourcePtr<oCParticleTank> tank = oCParticleTank::Request(c_rrDynamicResourceRef, oCRscRequest::Default);
//     unsigned const i = tank->RequestParticle(position, 0.5f);   // alive, life 1
//     tank->GrabParticle(i).m_fLife = tank->GrabParticle(i).m_fTotalLife = 2.f;
//     tank->UpdateParticlePositionAndLife(time);                 // ages, moves, kills, bounds
//
// In compact mode (the default) the living particles fill slots 0 .. count - 1
// and a kill moves the last one into the freed slot, so every per-particle
// loop runs over a plain range; in sparse mode the living ones are the slots
// of life above 0. Indices handed to KillParticle and the accessors beyond
// the slots are refused (nothing happens). A tank is changed by one thread at
// a time: its effect's update (possibly on a job worker) or the main thread.

#include <cstdint>

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"
#include "Resource/oLibrary.h"

struct oSTime;
class oCBasic3dGraphNode;

// A sprite-sheet cell of this value means "no cell".
inline constexpr float c_fParticleNoFrame = 3.4028235e38f;

// One particle: a plain fixed-size record (128 bytes), moved by block copies.
class oCParticleTankSprite
{
public:
	oCVec3 m_v3Pos = oCVec3(0.f, 0.f, 0.f);   // in the holder's space
	oCVec3 m_v3Speed = oCVec3(0.f, 0.f, 0.f); // units per second
	oCVec3 m_v3Up = oCVec3(0.f, 0.f, 0.f);    // second axis of the quad (Y of the frame)
	oCVec3 m_v3At = oCVec3(0.f, 0.f, 0.f);    // first axis of the quad (Z of the frame)
	oCColor m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
	oCVec2 m_v2HalfSize = oCVec2(1.f, 1.f);   // world units
	oCVec2 m_v2SizeFactor = oCVec2(1.f, 1.f); // reset to 1 each effect update, multiplied by effectors
	oCVec2 m_v2Pivot = oCVec2(0.f, 0.f);      // quad centre shift in half sizes
	oCVec2 m_v2UvOffset = oCVec2(0.f, 0.f);   // added to every corner's coordinates
	float m_fLife = 0.f;                      // seconds left; above 0 is alive
	float m_fTotalLife = 3.4028235e38f;       // seconds at emission
	bool m_bUserFlag = false;                 // the emitter's, saved, read by no particle code
	float m_fRot = 0.f;                       // radians in the quad's plane
	float m_fRotSpeed = 0.f;                  // radians per second
	float m_fSubImage = 0.f;                  // sprite-sheet cell; c_fParticleNoFrame: none
	float m_fRandom = 0.f;                    // in [0, 1], drawn at emission, for the shader
	uint32_t m_uId = 0;                       // serial id given by the tank, stable while alive

	// Position, speed, up, at, colour, half size, pivot, life, total life,
	// rotation, rotation speed, sub-image, user flag; the size factor, UV
	// offset, random value and id are not stored.
	bool Serialize(oISerializer& s);

	// Rows X = up × at, Y = at × X (the inputs normalised, (0, 1, 0) and
	// (0, 0, 1) for nearly-zero ones), Z = at, then the position.
	void ComputeLocalMatrixWoSize(oCMatrix4& m) const;
	// The local matrix, then parent.
	void ComputeWorldMatrixWoSize(oCMatrix4& m, oCMatrix4 const& parent) const;
	// Rows 0 and 2 scaled by the drawn width, row 1 by the drawn height.
	void ComputeWorldMatrix(oCMatrix4& m, oCMatrix4 const& parent) const;
	// Position, rotation and scale of the world matrix written into the node,
	// each only when it differs (a write marks the node dirty).
	void ComputeBasic3dNodeWorldTransform(oCBasic3dGraphNode& node, oCMatrix4 const& parent) const;
};
static_assert(sizeof(oCParticleTankSprite) == 128, "the rebuild's lanes read the record by float offsets");

class oCParticleTank : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCParticleTank, oIResource, 5826)
public:
	struct ERebuildMode
	{
		enum Type : int
		{
			Always = 0,
			OnDemand = 1,         // when the rebuild counter moved
			OnDemandOrCamera = 2, // ... or the camera turned past the tolerance
		};
	};
	// Particles a stored tank may hold.
	static constexpr unsigned c_uMaxStoredParticles = 1u << 20;
	// The fewest bytes one stored particle takes (the binary form).
	static constexpr unsigned c_uMinStoredParticleBytes = 101;
	// Ids run from 1 to this, then again from 1.
	static constexpr uint32_t c_uMaxParticleId = 100000001u;

	static oCTResourcePtr<oCParticleTank> Request(oCResourceRef const& ref, oCRscRequest const& request);

	oCParticleTank() = default;

	// A slot for a new particle: life 1, the next id; a reused slot keeps the
	// other fields of the particle that died there. Its index.
	unsigned RequestParticle() { return _RequestParticle(); }
	// The same at a position with a square half size; the bounds take its box.
	unsigned RequestParticle(oCVec3 const& position, float halfSize);
	// True when the tank became empty; an index beyond the slots does nothing.
	bool KillParticle(unsigned index);
	void ClearParticles();
	// Room for that many slots: births up to that count do not grow the tank.
	void ReserveSlots(unsigned count) { m_aParticles.Reserve(count); }
	unsigned GetParticleCount() const { return m_uParticleCount; }
	unsigned GetSlotCount() const { return m_aParticles.GetLength(); }
	// The slots the tank holds room for (at least its reserved ones).
	unsigned GetSlotCapacity() const { return m_aParticles.GetCapacity(); }
	// The record of a slot (an index must be below GetSlotCount()).
	oCParticleTankSprite& GrabParticle(unsigned index) { return m_aParticles[index]; }
	oCParticleTankSprite const& GetParticle(unsigned index) const { return m_aParticles[index]; }
	oCParticleTankSprite* GetData() { return m_aParticles.GetData(); }
	oCParticleTankSprite const* GetData() const { return m_aParticles.GetData(); }
	bool IsCompact() const { return m_bCompact != 0; }

	oCBox3 const& GetBBox() const { return m_oBounds; }
	// A larger margin widens the bounds of living particles by the
	// difference; a smaller one does not shrink them.
	void SetMaxParticleSize(float size);
	float GetMaxParticleSize() const { return m_fMaxParticleSize; }
	// Appends the first count records of a compact source, with its box.
	void AddParticles(oCParticleTank const& source);
	// The same placed by a matrix: positions as points, up and at as vectors,
	// half sizes times the length of its Y axis; speeds as they are.
	void AddParticles(oCParticleTank const& source, oCMatrix4 const& matrix);
	// Ageing, death and motion of one frame (see the source).
	virtual void UpdateParticlePositionAndLife(oSTime const& time);
	void _ComputeParticlesBounds();

	// Asks the render module for a new vertex build (mode 1 and 2); the
	// counter never holds -1, the value of "never built".
	void DemandReInstantiation() { m_iRebuildCounter = m_iRebuildCounter == -2 ? 0 : m_iRebuildCounter + 1; }
	void SetOnDemandOrCamMoveTolerance(float tolerance) { m_fCamMoveTolerance = tolerance; }

	// --- resource ---------------------------------------------------------------
	void Lock() override;
	void InvalidateAllLockFlags() override { m_bLockFlagsInvalid = true; }
	// An installed tank installs again (the render module rebuilds its object).
	void Unlock() override;
	void EstimateMemorySize(unsigned long& ram, unsigned long& vram) const override;
	// "{n} parts", the slot count.
	oCTString<char> DumpInfo() const override;
	bool ReinstallAfterHardwareContextRestored() override;
	bool Install() override;
	bool Uninstall() override;
	// A tank has no default content: nothing is loaded.
	void LoadDefault() override;
	// A format word, the reserved word, the margin, the rebuild mode, the
	// compact flag, the reserved count, the count, then the living records. A
	// read refuses a count beyond c_uMaxStoredParticles or the bytes left, a
	// mode or flag out of range, and records of lives or sizes not finite.
	bool Serialize(oISerializer& s) override;

	oCBox3 m_oBounds = oCBox3::Empty;
	int m_iRebuildCounter = 0;
	float m_fCamMoveTolerance = 0.f;
	uint32_t m_uReserved = 0;
	float m_fMaxParticleSize = -1.f;
	oCTVector<oCParticleTankSprite> m_aParticles;
	bool m_bLockFlagsInvalid = false;
	int m_eRebuildMode = ERebuildMode::Always;
	int m_bCompact = 1;
	uint32_t m_uReservedCount = 0;
	uint32_t m_uLockedReservedCount = 0;
	uint32_t m_uParticleCount = 0;
	uint32_t m_uNextId = 0;
	// Written by the render module's vertex rebuild.
	oCVec3 m_v3LastCamAt = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3LastCamUp = oCVec3(0.f, 0.f, 0.f);
	int m_iLastRebuildCounter = -1; // never built: the first look rebuilds

private:
	unsigned _RequestParticle();
	// The living records in slot order.
	bool _SaveParticles(oISerializer& s);
};

extern oCTLibrary<oCParticleTank> g_oParticleTankLibrary;
