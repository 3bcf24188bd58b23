/*
 * Saves and loads vertex layers through one symmetric path: the same Serialize runs both ways, and
 * IsSaving picks the direction where they differ. The name goes first, then, except for the 4D
 * layer, a format byte that selects plain elements or a compact form. In the compact forms the
 * count precedes the data and sizes the vector, so later steps fill elements in place. The order
 * of the Serialize calls is the stream layout. A false return stops at once and can leave a layer
 * partly loaded.
 */
#include "Spatial/oVertexLayer.h"

#include "Math/Curves/oQuantizer.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Spatial/oTriangleMesh.h"

// The name is stored with each layer and looked up by exact text, so changing a literal would
// leave layers in existing streams unfound under its constant.
oCTStr<char> const oIVertexLayer::c_sNameUV1 = oCTStrLiteral<char>("uv1");
oCTStr<char> const oIVertexLayer::c_sNameUV2 = oCTStrLiteral<char>("uv2");
oCTStr<char> const oIVertexLayer::c_sNameColor1 = oCTStrLiteral<char>("color1");
oCTStr<char> const oIVertexLayer::c_sNameSkinning = oCTStrLiteral<char>("skinning");
oCTStr<char> const oIVertexLayer::c_sNameBlind0 = oCTStrLiteral<char>("blind0");
oCTStr<char> const oIVertexLayer::c_sNameBinormal = oCTStrLiteral<char>("binormal");
oCTStr<char> const oIVertexLayer::c_sNameTangent = oCTStrLiteral<char>("tangent");

namespace
{
	template <unsigned N>
	oCTStr<char> oLayerFormatName(char const* const (&names)[N], unsigned value)
	{
		return value < N ? oCTStr<char>(names[value]) : oCTStr<char>();
	}

	// The element count of a compact form; on reading, a count above the
	// stored-mesh bound or above what the stream can still hold at
	// bytesPerElement each is refused before the layer is sized.
	template <class T>
	bool oSerializeLayerCount(oISerializer& s, oCTVertexLayer<T>& layer, unsigned bytesPerElement)
	{
		unsigned count = layer.m_aData.GetLength();
		if (!s.Serialize(count, nullptr))
			return false;
		if (s.IsSaving())
			return true;
		// The product is taken in 64 bits so that a huge count cannot wrap past the test. At 6
		// bytes each, 1000 elements need 6000 bytes left.
		if (count > oSTriangleMesh::c_uMaxStoredCount || uint64_t(count) * bytesPerElement > s.GetBytesLeftHint())
			return false;
		layer.SetVerticesCount(count);
		return true;
	}

	// The generic vector form; reading replaces the elements.
	template <class T>
	bool oSerializeLayerPlain(oISerializer& s, oCTVertexLayer<T>& layer)
	{
		return oSTSerialize<oCTVector<T>>::Serialize(s, layer.m_aData, nullptr);
	}

	// The base part, then the format byte, which streams of minor version 0
	// do not have: they store the elements in the generic vector form, read
	// here (done is then true).
	template <class T, class E>
	bool oSerializeLayerFormat(oISerializer& s, oCTVertexLayer<T>& layer, unsigned classId, E& format, bool& done)
	{
		done = false;
		// The qualified call bypasses virtual dispatch; a plain layer.Serialize(s) would re-enter
		// the concrete Serialize and recurse without end.
		if (!layer.oIVertexLayer::Serialize(s))
			return false;
		if (!s.IsSaving() && s.GetLoadedClassInfo(classId).GetMinorVersion() == 0)
		{
			done = true;
			return oSerializeLayerPlain(s, layer);
		}
		uint8_t stored = format;
		if (!s.Serialize(stored, nullptr))
			return false;
		// A loaded layer takes over the stream's format, so saving it again uses the same form.
		format = E(stored);
		return true;
	}

	// "L16": the count, then a quantizer calibrated on the elements and 16
	// bits per component.
	template <class T>
	bool oSerializeLayerL16(oISerializer& s, oCTVertexLayer<T>& layer, unsigned bytesPerElement)
	{
		// The count must come first: on reading it sizes the vector, and the buffer over the
		// elements is only formed after that.
		return oSerializeLayerCount(s, layer, bytesPerElement) &&
			   oMathCurvesSerialize::SerializeQuantizedAutoCalibrated16(s, oCTBuffer<T>(layer.m_aData.GetData(), layer.m_aData.GetLength()));
	}
} // namespace

oCTStr<char> oSVec2VertexLayerSerializationFormat::GetName(unsigned value)
{
	static char const* const s_aNames[] = {"Plain", "L16"};
	return oLayerFormatName(s_aNames, value);
}

oCTStr<char> oSVec3VertexLayerSerializationFormat::GetName(unsigned value)
{
	static char const* const s_aNames[] = {"Plain", "L16", "A16B15"};
	return oLayerFormatName(s_aNames, value);
}

oCTStr<char> oSSkinningVertexLayerSerializationFormat::GetName(unsigned value)
{
	static char const* const s_aNames[] = {"Plain", "Smallest"};
	return oLayerFormatName(s_aNames, value);
}

void oIVertexLayer::StaticConstructor(oCMetaClass&) {}

bool oIVertexLayer::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(m_sName, nullptr);
}

oIVertexLayer* oIVertexLayer::CloneVertexLayer(bool withData) const
{
	oIMetaClass const* meta = GetMetaClass();
	oIVertexLayer* clone = meta ? meta->CreateObjectPtrT<oIVertexLayer>() : nullptr;
	if (!clone)
		return nullptr;
	clone->SetName(m_sName);
	if (withData)
		clone->CopyDataFrom(*this);
	return clone;
}

void oCVec2VertexLayer::StaticConstructor(oCMetaClass& meta)
{
	// Minor version 1 tells the reader that a format byte follows the name; it must stay above 0
	// as long as Serialize writes that byte.
	meta.SetVersion(oCVersion(1, 1));
}

bool oCVec2VertexLayer::Serialize(oISerializer& s)
{
	bool done = false;
	if (!oSerializeLayerFormat(s, *this, c_uClassId, m_eFormat, done))
		return false;
	if (done)
		return true;
	if (m_eFormat == oSVec2VertexLayerSerializationFormat::Plain)
		return oSerializeLayerPlain(s, *this);
	// Two components at 2 bytes each.
	return oSerializeLayerL16(s, *this, 4);
}

void oCVec3VertexLayer::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
}

bool oCVec3VertexLayer::Serialize(oISerializer& s)
{
	bool done = false;
	if (!oSerializeLayerFormat(s, *this, c_uClassId, m_eFormat, done))
		return false;
	if (done)
		return true;
	if (m_eFormat == oSVec3VertexLayerSerializationFormat::L16)
		return oSerializeLayerL16(s, *this, 6);
	// Values other than L16 and A16B15 take the plain form.
	if (m_eFormat != oSVec3VertexLayerSerializationFormat::A16B15)
		return oSerializeLayerPlain(s, *this);
	// Unit vectors as packed normals: a quantizer calibrated on the elements,
	// then one raw block "Buff" of one 32-bit word per element.
	if (!oSerializeLayerCount(s, *this, 4))
		return false;
	unsigned const count = m_aData.GetLength();
	oCA16B15NormalQuantizer quantizer;
	// Only the saver calibrates; the reader gets the quantizer from the stream, which is why it
	// precedes the block.
	if (s.IsSaving())
	{
		oCA16B15NormalQuantizerCalibration calibration;
		for (oCVec3 const& v : m_aData)
			calibration.Add(v);
		quantizer.Set(calibration);
	}
	unsigned bytes = 0;
	if (!quantizer.Serialize(s) || !oCurvesSer::RawBlockFits(s, count, 4, bytes))
		return false;
	oCTVector<uint8_t> block;
	block.SetLength(bytes);
	if (s.IsSaving())
		for (unsigned i = 0; i < count; ++i)
		{
			// Bytes go out lowest first whatever the host's order: 0x11223344 is stored as 44 33
			// 22 11.
			uint32_t const w = quantizer.Quantize(m_aData[i]);
			for (unsigned k = 0; k < 4; ++k)
				block[i * 4 + k] = uint8_t(w >> (8 * k));
		}
	if (!s.Serialize(static_cast<void*>(block.GetData()), bytes, "Buff"))
		return false;
	if (!s.IsSaving())
		for (unsigned i = 0; i < count; ++i)
		{
			uint32_t const w = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16 |
							   uint32_t(block[i * 4 + 3]) << 24;
			quantizer.Dequantize(w, m_aData[i]);
		}
	return true;
}

void oCVec4VertexLayer::StaticConstructor(oCMetaClass&) {}

bool oCVec4VertexLayer::Serialize(oISerializer& s)
{
	return oIVertexLayer::Serialize(s) && oSerializeLayerPlain(s, *this);
}

void oCSkinningVertexLayer::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
}

// One form byte covers the whole layer, so the most demanding element decides: forms 0, 0, 2 give
// 2. An empty layer gives 0.
unsigned oCSkinningVertexLayer::ComputeSmallestForm() const
{
	unsigned form = 0;
	for (oSSkinningWeights const& w : m_aData)
	{
		unsigned trailing = 0;
		unsigned const f = unsigned(w.DetectForm(trailing));
		if (f > form)
			form = f;
	}
	return form;
}

bool oCSkinningVertexLayer::Serialize(oISerializer& s)
{
	// Minor 0 stored the plain weights twice: the first copy is read here.
	bool minorZero = false;
	// Unlike in the vector layers, minorZero does not end the method: the last call must still
	// read the second copy.
	if (!oSerializeLayerFormat(s, *this, c_uClassId, m_eFormat, minorZero))
		return false;
	if (!minorZero)
	{
		if (m_eFormat != oSSkinningVertexLayerSerializationFormat::Plain)
		{
			// Form 0 stores nothing per element, so no byte minimum can be demanded; with 0, only
			// the stored-mesh bound limits the count.
			if (!oSerializeLayerCount(s, *this, 0))
				return false;
			uint8_t form = uint8_t(s.IsSaving() ? ComputeSmallestForm() : 0);
			if (!s.Serialize(form, nullptr))
				return false;
			// Forms above 2 are unknown.
			if (form > 2)
				return false;
			for (oSSkinningWeights& w : m_aData)
			{
				if (form == 0)
				{
					if (!s.IsSaving())
						w.SetRigid0();
					continue;
				}
				if (form == 1)
				{
					uint8_t bone = w.m_auBone[0];
					if (!s.Serialize(bone, "u8BoneIndex0"))
						return false;
					if (!s.IsSaving())
						w.SetRigidX(bone);
					continue;
				}
				uint8_t n = 0;
				if (s.IsSaving())
				{
					unsigned trailing = 0;
					int const own = w.DetectForm(trailing);
					// An element of form 2 with one trailing slot writes 3 influences; one of form
					// 0 writes 0 and nothing more.
					n = uint8_t(own == 1 ? 1 : own == 2 ? 4 - trailing
														: 0);
				}
				if (!s.Serialize(n, nullptr))
					return false;
				// Four slots: a larger count would write past them.
				if (n > 4)
					return false;
				// Sets the slots the stream does not mention. With n = 0 this is the whole result;
				// with n = 1 only the bone index is replaced.
				if (!s.IsSaving())
					w.SetRigid0();
				for (unsigned k = 0; k < n; ++k)
					if (!s.Serialize(w.m_auBone[k], "u8BoneIndex"))
						return false;
				float sum = 0.f;
				// Written as k + 1 < n because n - 1 would turn into a huge unsigned bound at n =
				// 0. With n = 3, weights 0 and 1 are stored.
				for (unsigned k = 0; k + 1 < n; ++k)
				{
					unsigned short q = (unsigned short)oCFloatQuantizer::UnsignedNorm16.Quantize(w.m_afWeight[k]);
					if (!s.Serialize(q, "u16Weight"))
						return false;
					if (!s.IsSaving())
					{
						w.m_afWeight[k] = oCFloatQuantizer::UnsignedNorm16.Dequantize(q);
						sum += w.m_afWeight[k];
					}
				}
				// The last weight is what the others leave: about 0.5 and 0.3 give 0.2. The sum
				// uses the dequantized values, and rounding that brings it to 1 or more gives 0,
				// not a negative weight.
				if (!s.IsSaving() && n >= 2)
					w.m_afWeight[n - 1] = sum < 1.f ? 1.f - sum : 0.f;
			}
		}
	}
	// The plain copy follows every form and is what a reader keeps.
	return oSerializeLayerPlain(s, *this);
}

oREGISTER_CLASS(oIVertexLayer)
oREGISTER_CLASS(oCVec2VertexLayer)
oREGISTER_CLASS(oCVec3VertexLayer)
oREGISTER_CLASS(oCVec4VertexLayer)
oREGISTER_CLASS(oCSkinningVertexLayer)
