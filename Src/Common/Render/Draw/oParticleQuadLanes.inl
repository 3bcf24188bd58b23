// The billboard rebuild a group of particles at once, one a lane, for the
// lane width of the namespace that includes this (oParticleBillboards.cpp,
// once for SSE2 and once for AVX2). That namespace gives V, c_uLanes, the
// float operations, the in-lane shuffles and the row loads and stores.
//
// The particle fields are read in 16-byte rows and transposed; each quad is
// worked out lane by lane with the same float operations in the same order
// as WriteQuad; the vertices are transposed back and written through the
// namespace's PutVertex. Whatever WriteQuad decides per particle (normalise
// or not, pivot, turn, frame) is a per-lane select here, never an operation
// on a value WriteQuad leaves alone, so the bytes are the same.

struct oSQ3
{
	V x, y, z;
};

// mask ? a : b lane by lane (masks from compares: all bits or none); a mask
// of every lane or none, the common case, costs no blend.
inline V Select(V mask, V a, V b)
{
	int const lanes = MoveMask(mask);
	return lanes == (1 << c_uLanes) - 1 ? a : lanes == 0 ? b
														 : Blend(mask, a, b);
}
inline oSQ3 Select(V mask, oSQ3 const& a, oSQ3 const& b)
{
	int const lanes = MoveMask(mask);
	if (lanes == (1 << c_uLanes) - 1)
		return a;
	if (lanes == 0)
		return b;
	return {Blend(mask, a.x, b.x), Blend(mask, a.y, b.y), Blend(mask, a.z, b.z)};
}
inline oSQ3 Splat(oCVec3 const& v) { return {Set1(v.m_fX), Set1(v.m_fY), Set1(v.m_fZ)}; }
inline oSQ3 operator+(oSQ3 const& a, oSQ3 const& b) { return {Add(a.x, b.x), Add(a.y, b.y), Add(a.z, b.z)}; }
inline oSQ3 operator-(oSQ3 const& a, oSQ3 const& b) { return {Sub(a.x, b.x), Sub(a.y, b.y), Sub(a.z, b.z)}; }
inline oSQ3 operator*(oSQ3 const& a, V s) { return {Mul(a.x, s), Mul(a.y, s), Mul(a.z, s)}; }
inline oSQ3 Cross(oSQ3 const& a, oSQ3 const& b)
{
	return {Sub(Mul(a.y, b.z), Mul(a.z, b.y)), Sub(Mul(a.z, b.x), Mul(a.x, b.z)), Sub(Mul(a.x, b.y), Mul(a.y, b.x))};
}
inline V SquareNorm(oSQ3 const& a) { return Add(Add(Mul(a.x, a.x), Mul(a.y, a.y)), Mul(a.z, a.z)); }
inline oSQ3 Normalised(oSQ3 const& v)
{
	V const sq = SquareNorm(v);
	return Select(CmpLe(sq, Set1(c_fVecNormalizeSqEpsilon)), v, v * Div(Set1(1.f), Sqrt(sq)));
}
inline V SignBit() { return Set1(-0.f); }
inline V Abs(V x) { return AndNot(SignBit(), x); }

// Four rows in, four rows out, within each 128-bit lane.
[[gnu::always_inline]] inline void Transpose(V& a, V& b, V& c, V& d)
{
	V const t0 = UnpackLow(a, b), t1 = UnpackLow(c, d), t2 = UnpackHigh(a, b), t3 = UnpackHigh(c, d);
	a = Low2(t0, t1);
	b = High2(t0, t1);
	c = Low2(t2, t3);
	d = High2(t2, t3);
}

// Where the fields of a record lie, in floats: four-float rows are read
// from them (the angle's row also takes the rotation speed, unused).
constexpr unsigned c_uAtFloat = offsetof(oCParticleTankSprite, m_v3At) / 4;
constexpr unsigned c_uUpFloat = offsetof(oCParticleTankSprite, m_v3Up) / 4;
constexpr unsigned c_uColorFloat = offsetof(oCParticleTankSprite, m_oColor) / 4;
constexpr unsigned c_uHalfSizeFloat = offsetof(oCParticleTankSprite, m_v2HalfSize) / 4;
constexpr unsigned c_uPivotFloat = offsetof(oCParticleTankSprite, m_v2Pivot) / 4;
constexpr unsigned c_uRotFloat = offsetof(oCParticleTankSprite, m_fRot) / 4;
static_assert(offsetof(oCParticleTankSprite, m_v3Pos) == 0 && c_uHalfSizeFloat + 2 == offsetof(oCParticleTankSprite, m_v2SizeFactor) / 4 &&
				  c_uPivotFloat + 2 == offsetof(oCParticleTankSprite, m_v2UvOffset) / 4 &&
				  c_uRotFloat + 2 == offsetof(oCParticleTankSprite, m_fSubImage) / 4 &&
				  c_uRotFloat + 3 == offsetof(oCParticleTankSprite, m_fRandom) / 4,
	"the rows read below");

// Floats [at, at + 4) of every lane's particle, one field a vector.
template <class P>
[[gnu::always_inline]] inline void Gather(P const& p, unsigned at, V& a, V& b, V& c, V& d)
{
	a = LoadRows(p, 0, at);
	b = LoadRows(p, 1, at);
	c = LoadRows(p, 2, at);
	d = LoadRows(p, 3, at);
	Transpose(a, b, c, d);
}

// What the passes of a run of groups hand on, in rows of stride floats a
// component, lane j at column j (oSLaneRow): the positions, angles, frames
// and extra values (read once, by Prepare), the unit directions to the eye
// (types 1, 2 and 4) and the axes turned to face the camera (FaceAxes).
template <unsigned Type>
constexpr bool c_bFacesCamera = Type == oSParticleOrientType::UpFaceCamera || Type == oSParticleOrientType::AtFaceCamera ||
								Type == oSParticleOrientType::LookAtCamera;

[[gnu::always_inline]] inline void StoreLaneRow(float* rows, unsigned stride, unsigned row, V x) { Store(rows + row * stride, x); }
[[gnu::always_inline]] inline void StoreLaneRows(float* rows, unsigned stride, unsigned row, oSQ3 const& v)
{
	Store(rows + row * stride, v.x);
	Store(rows + (row + 1) * stride, v.y);
	Store(rows + (row + 2) * stride, v.z);
}
[[gnu::always_inline]] inline V LoadLaneRow(float const* rows, unsigned stride, unsigned row) { return Load(rows + row * stride); }
[[gnu::always_inline]] inline oSQ3 LoadLaneRows(float const* rows, unsigned stride, unsigned row)
{
	return {Load(rows + row * stride), Load(rows + (row + 1) * stride), Load(rows + (row + 2) * stride)};
}

// Where the namespace works out turns (c_bLaneTurns): the cosines and sines
// of the lanes' angles. A group of no turn writes nothing: WriteQuadGroup
// reads none. (W is V; a namespace without lane turns has no TurnLanes to
// name.)
template <bool LaneTurns = c_bLaneTurns, class W = V>
[[gnu::always_inline]] inline void StoreTurns(W angle, float* cosines, float* sines)
{
	if constexpr (LaneTurns)
	{
		if (!MoveMask(CmpNeq(angle, Zero())))
			return;
		W c, s;
		TurnLanes(angle, c, s);
		Store(cosines, c);
		Store(sines, s);
	}
}

// The first pass: the lanes' positions and angle row, the turns (Turn: in
// lanes here, else the caller takes them from the angle row) and, for
// types 1, 2 and 4, the unit direction to the eye. The turn's polynomial
// and the direction's square root are the long chains; a pass of their own
// lets the processor overlap the groups'.
template <unsigned Type, bool Turn, class P>
[[gnu::always_inline]] inline void PrepareLanes(oSQuadFrame const& f, P const& p, float* rows, unsigned stride, float* cosines, float* sines)
{
	oSQ3 pos;
	V unused, angle, frameIndex, extra;
	Gather(p, 0, pos.x, pos.y, pos.z, unused);
	Gather(p, c_uRotFloat, angle, unused, frameIndex, extra);
	StoreLaneRows(rows, stride, oSLaneRow::Position, pos);
	StoreLaneRow(rows, stride, oSLaneRow::Angle, angle);
	StoreLaneRow(rows, stride, oSLaneRow::Frame, frameIndex);
	StoreLaneRow(rows, stride, oSLaneRow::Extra, extra);
	if constexpr (c_bFacesCamera<Type>)
	{
		oSQ3 const toEye = Splat(f.m_v3Eye) - pos;
		V const sq = SquareNorm(toEye);
		StoreLaneRows(rows, stride, oSLaneRow::Eye,
			Select(CmpGt(sq, Set1(c_fVecNormalizeSqEpsilon)), toEye * Div(Set1(1.f), Sqrt(sq)), oSQ3{Zero(), Zero(), Set1(1.f)}));
	}
	if constexpr (Turn)
		StoreTurns(angle, cosines, sines);
}

// Types 1, 2 and 4: the axes turned to face the camera, r and u, from the
// direction to the eye. A pass a step (the first turned axis; for type 4
// the second, from it), so that each group's chain of square roots and
// divisions is short and the processor overlaps groups.
template <unsigned Type>
constexpr unsigned c_uFacingPassCount = !c_bFacesCamera<Type> ? 0 : Type == oSParticleOrientType::LookAtCamera ? 2
																											   : 1;

template <unsigned Type, class P>
[[gnu::always_inline]] inline void FaceAxes(P const& p, float* rows, unsigned stride, unsigned pass)
{
	oSQ3 const d = LoadLaneRows(rows, stride, oSLaneRow::Eye);
	if (pass == 1) // LookAtCamera's u, from its r
	{
		StoreLaneRows(rows, stride, oSLaneRow::Up, Normalised(Cross(d, LoadLaneRows(rows, stride, oSLaneRow::Right))));
		return;
	}
	oSQ3 axis;
	V unused;
	Gather(p, Type == oSParticleOrientType::UpFaceCamera ? c_uAtFloat : c_uUpFloat, axis.x, axis.y, axis.z, unused);
	if constexpr (Type == oSParticleOrientType::UpFaceCamera)
	{
		StoreLaneRows(rows, stride, oSLaneRow::Right, axis);
		StoreLaneRows(rows, stride, oSLaneRow::Up, Normalised(Cross(d, axis)));
	}
	else if constexpr (Type == oSParticleOrientType::AtFaceCamera)
	{
		StoreLaneRows(rows, stride, oSLaneRow::Right, Normalised(Cross(axis, d)));
		StoreLaneRows(rows, stride, oSLaneRow::Up, axis);
	}
	else
		StoreLaneRows(rows, stride, oSLaneRow::Right, Normalised(Cross(axis, d)));
}

// The quads of c_uLanes particles, given the cosines and sines of their
// turns and the rows of the passes before (all aligned to the vector).
// False when a frame needs the library's fmod: the caller writes the group
// again one at a time.
template <unsigned Type, class P>
[[gnu::always_inline]] inline bool WriteQuadGroup(oSQuadFrame const& f, P const& p, float const* cosines, float const* sines, float const* rows, unsigned stride, float* out)
{
	// Rows: size and scale; pivot and texture offset. The rest from Prepare.
	V sizeX, sizeY, scaleX, scaleY, pivotX, pivotY, texX, texY;
	Gather(p, c_uHalfSizeFloat, sizeX, sizeY, scaleX, scaleY);
	Gather(p, c_uPivotFloat, pivotX, pivotY, texX, texY);
	oSQ3 const pos = LoadLaneRows(rows, stride, oSLaneRow::Position);
	V const angle = LoadLaneRow(rows, stride, oSLaneRow::Angle), frameIndex = LoadLaneRow(rows, stride, oSLaneRow::Frame),
			extra = LoadLaneRow(rows, stride, oSLaneRow::Extra);

	oSQ3 r = Splat(f.m_v3Right), u = Splat(f.m_v3Up), normal = Splat(f.m_v3Back);
	if constexpr (Type == oSParticleOrientType::Fix)
	{
		V unused;
		Gather(p, c_uAtFloat, r.x, r.y, r.z, unused);
		Gather(p, c_uUpFloat, u.x, u.y, u.z, unused);
		normal = Cross(r, u);
	}
	else if constexpr (Type != oSParticleOrientType::FaceCamera)
	{
		r = LoadLaneRows(rows, stride, oSLaneRow::Right);
		u = LoadLaneRows(rows, stride, oSLaneRow::Up);
	}
	V const width = Mul(sizeX, scaleX), height = Mul(sizeY, scaleY);
	V const zero = Zero(), one = Set1(1.f);
	oSQ3 centre = pos;
	V const pivoted = Or(CmpNeq(pivotX, zero), CmpNeq(pivotY, zero));
	if (MoveMask(pivoted))
	{
		V const two = Set1(2.f);
		oSQ3 const shift = r * Mul(Mul(two, width), pivotX) + u * Mul(Mul(two, height), pivotY);
		centre = Select(pivoted, pos + shift, pos);
	}
	V const turned = CmpNeq(angle, zero);
	if (MoveMask(turned))
	{
		V const c = Load(cosines), s = Load(sines);
		oSQ3 const r0 = r;
		r = Select(turned, r0 * c - u * s, r0);
		u = Select(turned, u * c + r0 * s, u);
	}
	r = r * width;
	u = u * height;
	oSQ3 const plusR = centre + r, minusR = centre - r;
	oSQ3 const corners[4] = {plusR + u, minusR + u, minusR - u, plusR - u};

	// The corners' coordinates: c_av2ParticleUvs' u are 1 0 0 1, its v 0 0 1 1.
	V u1 = Add(one, texX), u0 = Add(zero, texX);
	V v0 = Add(zero, texY), v1 = Add(one, texY);
	if (f.m_bSheet)
	{
		V const columns = Set1(f.m_fColumns), rows = Set1(f.m_fRows);
		V const framed = And(CmpLt(Abs(frameIndex), Set1(std::numeric_limits<float>::infinity())), CmpNeq(frameIndex, Set1(c_fParticleNoFrame)));
		if (int const lanes = MoveMask(framed))
		{
			V const whole = Floor(frameIndex);
			V const quotient = Div(whole, columns);
			// FrameColumn lane by lane; from 2^23 up it takes the library's fmod.
			V const magnitude = Abs(whole), big = Set1(8388608.f);
			if (lanes & ~MoveMask(And(CmpLt(magnitude, big), CmpLt(columns, big))))
				return false;
			V column = Sub(magnitude, Mul(Floor(Abs(quotient)), columns));
			column = Select(CmpLt(column, zero), Add(column, columns), column);
			column = Or(Abs(column), And(whole, SignBit()));
			V const row = Floor(quotient);
			u1 = Select(framed, Div(Add(u1, column), columns), u1);
			u0 = Select(framed, Div(Add(u0, column), columns), u0);
			v0 = Select(framed, Div(Add(v0, row), rows), v0);
			v1 = Select(framed, Div(Add(v1, row), rows), v1);
		}
	}
	V const us[4] = {u1, u0, u0, u1}, vs[4] = {v0, v0, v1, v1};

	// Per particle: the row (0, tangent) every corner shares.
	V tangent[4] = {zero, r.x, r.y, r.z};
	Transpose(tangent[0], tangent[1], tangent[2], tangent[3]);
	V const normalXYLow = UnpackLow(normal.x, normal.y), normalXYHigh = UnpackHigh(normal.x, normal.y);
	// The colours once: a store to the vertices could be to the particles, so
	// a load after one is a load again.
	__m128 colors[c_uLanes];
	for (unsigned j = 0; j < c_uLanes; ++j) colors[j] = _mm_loadu_ps(p[j] + c_uColorFloat);
		// Unrolled, corners 0 and 3 share their u and 0 and 1 their v: the
		// shuffles of those are made once.
#pragma GCC unroll 4
	for (unsigned k = 0; k < 4; ++k)
	{
		float* const vertex = out + 19 * k;
		// normal x, y, z, u
		V const zuLow = UnpackLow(normal.z, us[k]), zuHigh = UnpackHigh(normal.z, us[k]);
		V const normalU[4] = {Low2(normalXYLow, zuLow), High2(normalXYLow, zuLow), Low2(normalXYHigh, zuHigh), High2(normalXYHigh, zuHigh)};
		// v, 0, position x, y
		V const vZeroLow = UnpackLow(vs[k], zero), vZeroHigh = UnpackHigh(vs[k], zero);
		V const xyLow = UnpackLow(corners[k].x, corners[k].y), xyHigh = UnpackHigh(corners[k].x, corners[k].y);
		V const vPos[4] = {Low2(vZeroLow, xyLow), High2(vZeroLow, xyLow), Low2(vZeroHigh, xyHigh), High2(vZeroHigh, xyHigh)};
		// position z, extra, 0, 0
		V const zeLow = UnpackLow(corners[k].z, extra), zeHigh = UnpackHigh(corners[k].z, extra);
		V const zExtra[4] = {Low2(zeLow, zero), High2(zeLow, zero), Low2(zeHigh, zero), High2(zeHigh, zero)};
		PutVertex(vertex, colors, normalU, vPos, zExtra, tangent);
	}
	return true;
}

// Whole groups of c_uLanes particles of the list; the number written. A run
// of groups goes in passes, each short enough that the processor overlaps
// the groups' long chains of dependent operations: the positions, the turns
// (inside the group's pass, their polynomial would hold up its quad) and
// the directions to the eye; the axes turned to face the camera; then the
// quads. The passes are inline in their loops, so that a group's lanes are
// a register. turnsInLanes: the lanes work out the turns (c_bLaneTurns and
// the check passed), else oParticleTurns takes them from the angle row.
template <unsigned Type, class Entry>
unsigned WriteQuadGroups(oSQuadFrame const& f, Entry const* list, unsigned n, oCParticlesInterlacedVertex* out, bool turnsInLanes)
{
	constexpr unsigned c_uRun = 64;
	alignas(32) float cosines[c_uRun], sines[c_uRun], rows[oSLaneRow::Count * c_uRun];
	unsigned i = 0;
	while (n - i >= c_uLanes)
	{
		unsigned const length = std::min(c_uRun, (n - i) / c_uLanes * c_uLanes);
		Entry const* const run = list + i;
		if (c_bLaneTurns && turnsInLanes)
			for (unsigned g = 0; g < length; g += c_uLanes)
				PrepareLanes<Type, c_bLaneTurns>(f, oSLanes<Entry>{run + g}, rows + g, c_uRun, cosines + g, sines + g);
		else
		{
			for (unsigned g = 0; g < length; g += c_uLanes)
				PrepareLanes<Type, false>(f, oSLanes<Entry>{run + g}, rows + g, c_uRun, cosines + g, sines + g);
			float const* const angles = rows + oSLaneRow::Angle * c_uRun;
			bool turned = false;
			for (unsigned j = 0; j < length; ++j) turned |= angles[j] != 0.f;
			// A particle of angle 0 reads neither (its lane keeps the axes).
			if (turned)
				oParticleTurns(angles, length, cosines, sines);
		}
		for (unsigned pass = 0; pass < c_uFacingPassCount<Type>; ++pass)
			for (unsigned g = 0; g < length; g += c_uLanes) FaceAxes<Type>(oSLanes<Entry>{run + g}, rows + g, c_uRun, pass);
		for (unsigned g = 0; g < length; g += c_uLanes, i += c_uLanes)
			if (!WriteQuadGroup<Type>(f, oSLanes<Entry>{run + g}, cosines + g, sines + g, rows + g, c_uRun, reinterpret_cast<float*>(out + 4 * size_t(i))))
				WriteQuadsScalar(f, list + i, c_uLanes, out + 4 * size_t(i));
	}
	return i;
}
