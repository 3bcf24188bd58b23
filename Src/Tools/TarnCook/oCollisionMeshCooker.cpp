/*
 * Builds a list of collision shapes from line-based text and writes it as a cooked object. A
 * statement either adds a shape (a primitive, or the triangles of a mesh recipe) or moves the
 * shape added last, so the order of the lines matters. Words that only a mesh recipe needs, such
 * as segment counts, are checked and then ignored. The first error clears the list, and the cooker
 * fails when there is an error text.
 */
#include "oCollisionMeshCooker.h"

#include "oCookedObject.h"
#include "oMeshRecipeCooker.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Files/oFile.h"
#include "PhysicsGame/oCollisionMesh.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceRef.h"

namespace
{
	// Beyond this a source is surely wrong.
	constexpr float c_fMaxSize = 10000.f;

	bool oColSize(float v) { return std::isfinite(v) && v > 0.f && v <= c_fMaxSize; }
	// The whole word a finite number.
	bool oColNumber(std::string const& word, float& out)
	{
		// out is written even when the word is refused, so its value counts only after a true
		// result.
		char* end = nullptr;
		out = std::strtof(word.c_str(), &end);
		return end && *end == 0 && end != word.c_str() && std::isfinite(out);
	}
	// The whole word a count of 1 to 256, as recipes take them.
	bool oColCount(std::string const& word)
	{
		char* end = nullptr;
		// strtoul accepts a minus sign and wraps the value: "-1" becomes a huge count, which the
		// upper limit refuses.
		unsigned long const count = std::strtoul(word.c_str(), &end, 10);
		return end && *end == 0 && end != word.c_str() && count >= 1 && count <= 256;
	}

	// The mesh recipe at "<archive>/<path>" of the resource root: its
	// triangles, placed by their own "at", in one mesh. False with a reason.
	bool oRecipeTriangles(std::string const& path, oSTriangleMesh& out, oCTString<char>& reason)
	{
		oCTString<char> const ref(path.c_str());
		size_t const slash = path.find('/');
		if (!oResourceIsSafeRelativePath(ref) || slash == std::string::npos)
		{
			reason = "a mesh recipe path is <archive>/<path> inside the resource root";
			return false;
		}
		// The first slash splits the path: "Props/Rocks/Big" is the entry "Rocks/Big" of the
		// archive "Props".
		oCArchive* archive = g_oArchiveManager.FindArchive(oCTString<char>(path.substr(0, slash).c_str()), true);
		oCArchiveEntry const* entry = archive ? archive->FindEntry(oCTString<char>(path.substr(slash + 1).c_str())) : nullptr;
		oCTString<char> text;
		if (!entry || !oGetTextFileContent(entry->GetSourcePath(), text))
		{
			reason = "the mesh recipe does not exist";
			return false;
		}
		// The recipe is built anew from its source text, so the result does not depend on whether
		// the recipe has been cooked itself, or when.
		oCTResourcePtr<oCGeometry> geometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		oCTString<char> error;
		if (!oBuildMeshRecipe(path.c_str(), text, *geometry, error))
		{
			reason = "the mesh recipe does not cook: ";
			reason += error;
			return false;
		}
		// Meshes without a buffer are skipped, so this can succeed with no triangles at all; the
		// caller tests for that.
		for (oCTResourcePtr<oCMesh> const& mesh : geometry->GetMeshes())
			if (oCMeshBuffer const* buffer = mesh ? mesh->GetMeshBuffer().Get() : nullptr)
				out.AddMesh(buffer->GetMeshes().GetSingle(), true);
		return true;
	}

	// Two triangles facing +y, centred on the origin.
	void oColPlane(oSTriangleMesh& mesh, float sx, float sz)
	{
		// The corners run counter-clockwise seen from above: a to b is +x, b to c is -z, and their
		// cross product is +y. Sizes 2 and 4 put a at (-1, 0, 2) and c at (1, 0, -2).
		oCVec3 const a(-0.5f * sx, 0.f, 0.5f * sz), b(0.5f * sx, 0.f, 0.5f * sz), c(0.5f * sx, 0.f, -0.5f * sz), d(-0.5f * sx, 0.f, -0.5f * sz);
		mesh.AddTriangleAndVertices(a, b, c);
		mesh.AddTriangleAndVertices(a, c, d);
	}
} // namespace

oCCollisionMeshCooker::oCCollisionMeshCooker() : oIResourceCooker(*oCTRegisterClass<oCCollisionMesh>::MetaClass()) {}

bool oBuildCollisionMeshSource(char const* name, oCTStr<char> const& text, oC3dShapeList& shapes, oCTString<char>& error)
{
	std::istringstream in(std::string(text.GetPtr(), text.GetLength()));
	std::string line;
	unsigned number = 0;
	auto fail = [&](char const* reason) {
		error.AddPrint("%s:%u: %s", name, number, reason);
		shapes.Clear();
		return false;
	};
	while (std::getline(in, line))
	{
		++number;
		if (size_t const hash = line.find('#'); hash != std::string::npos)
			line.resize(hash);
		std::vector<std::string> words;
		std::istringstream split(line);
		for (std::string word; split >> word;)
			words.push_back(word);
		if (words.empty())
			continue;
		std::string const& keyword = words[0];
		size_t const n = words.size();
		// Set anew for each line, and filled from index 0 whichever word the numbers start at.
		float v[3] = {0.f, 0.f, 0.f};
		// Words [first, first + count) as sizes above 0.
		auto sizes = [&](size_t first, size_t count) {
			for (size_t i = 0; i < count; ++i)
				if (first + i >= n || !oColNumber(words[first + i], v[i]) || !oColSize(v[i]))
					return false;
			return true;
		};
		if (keyword == "shape")
		{
			std::string const kind = n > 1 ? words[1] : std::string();
			if (kind == "box")
			{
				if (n != 5 || !sizes(2, 3))
					return fail("a box takes three sizes above 0");
				// Sizes are full extents: "shape box 2 1 4" spans -1 -0.5 -2 to 1 0.5 2 about the
				// origin.
				oCVec3 const half(v[0] * 0.5f, v[1] * 0.5f, v[2] * 0.5f);
				shapes.AddBox(oCMatrix4::Identity, oCBox3{-half, half});
			}
			else if (kind == "sphere")
			{
				// The optional counts must come as a pair. They do not reach the shape, which is
				// defined by its radius alone.
				if ((n != 3 && n != 5) || !sizes(2, 1) || (n == 5 && (!oColCount(words[3]) || !oColCount(words[4]))))
					return fail("a sphere takes a radius above 0 (and a recipe's segment and ring counts)");
				shapes.AddSphere()->m_oSphere = oCSphere(oCVec3::Null, v[0]);
			}
			else if (kind == "column")
			{
				if ((n != 4 && n != 5) || !sizes(2, 2) || (n == 5 && !oColCount(words[4])))
					return fail("a column takes a radius and a height above 0 (and a recipe's segment count)");
				shapes.AddCylinder()->m_oCylinder = oCCylinder(oCVec3::Null, v[0], v[1], 0.f);
			}
			else if (kind == "plane")
			{
				// The word count is tested first, so n - 2 is 2 or 3 and fits v. The third number
				// has to be a valid size but is not used.
				if ((n != 4 && n != 5) || !sizes(2, n - 2))
					return fail("a plane takes two sizes above 0 (and a recipe's repeat)");
				oColPlane(shapes.AddEmptyMesh()->m_oMesh, v[0], v[1]);
			}
			else
				return fail("unknown shape (box, sphere, column or plane)");
		}
		else if (keyword == "mesh")
		{
			if (n != 2)
				return fail("\"mesh\" takes one mesh recipe path");
			oSTriangleMesh triangles;
			oCTString<char> reason;
			if (!oRecipeTriangles(words[1], triangles, reason))
				return fail(reason.GetPtr());
			if (triangles.GetNbTriangles() == 0)
				return fail("the mesh recipe has no triangles");
			shapes.AddEmptyMesh()->m_oMesh.AddMesh(triangles, true);
		}
		else if (keyword == "at")
		{
			oI3dShape* last = shapes.GetFirst(); // shapes are linked at the head
			if (!last)
				return fail("\"at\" before any shape");
			if (n != 4 || !oColNumber(words[1], v[0]) || !oColNumber(words[2], v[1]) || !oColNumber(words[3], v[2]))
				return fail("\"at\" takes three numbers");
			// Moves add up: "at 1 0 0" followed by "at 0 2 0" leaves the shape at 1 2 0. No line
			// sets an absolute place.
			oCVec3 const move(v[0], v[1], v[2]);
			if (last->GetKind() == oCMesh3dShape::c_uKind)
			{
				// Mesh vertices are in the list's frame: they move themselves.
				for (oSVertex& vertex : static_cast<oCMesh3dShape*>(last)->m_oMesh.m_aVertices)
					vertex.m_v3Position += move;
			}
			else
			{
				oCMatrix4 m = last->GetMatrix();
				m.SetTranslation(m.GetTranslation() + move);
				last->SetMatrix(m);
			}
		}
		else
			return fail("unknown statement (shape, mesh or at)");
	}
	// Reached by a text of blank lines and comments only; number is then the last line read, or 0
	// for an empty text.
	if (shapes.IsEmpty())
		return fail("no shape");
	return true;
}

bool oCCollisionMeshCooker::Cook(oCCookingVariant const&, oCResourceCookingInfo& info)
{
	oCTString<char> text, error;
	oCTString<char> const& source = info.GetSourceFilePath();
	oCCollisionMesh mesh;
	if (!oGetTextFileContent(source, text))
		error.AddPrint("%s: cannot be read", source.GetPtr());
	else
		oBuildCollisionMeshSource(source.GetPtr(), text, mesh.GrabShapes(), error);
	// The builder's result needs no test, since each of its failures adds its reason to error.
	if (error.IsNotEmpty())
		return oTarnCookFail(info, error.GetPtr());
	return oTarnCookWrite(mesh, info);
}
