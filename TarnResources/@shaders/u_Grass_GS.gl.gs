// The geometry stage of grass: a point becomes a blade, a tapered triangle
// standing on the point, turned and sized by a hash of its position so that
// the same field always grows the same blades. The tip leans with the wind
// (a wave along the wind direction) and away from the forced collision
// point (the hero) within a metre of it.
#include "sh_common.glh"
#include "sh_grass_blade.glh"

layout(points) in;
layout(triangle_strip, max_vertices = 3) out;

in vec3 gRoot[];
in vec2 gUv[];

uniform mat4 viewProj;
uniform vec3 u_forcedCollision;
uniform float u_GrassHeight;   // metres
uniform float u_GrassWidth;    // metres at the root
uniform vec2 u_WindDirection;  // (cos, sin) of the wind angle, over x and z
uniform float u_WindStrength;  // lean of the tip, metres
uniform float u_WindFrequency; // waves a metre along the wind

out vec2 vUv;
out vec4 vColor;
out vec3 vNormal;

void Emit(vec3 p, vec3 normal, float shade)
{
	vUv = gUv[0];
	vColor = vec4(shade, shade, shade, 1.0);
	vNormal = normal;
	gl_Position = viewProj * vec4(p, 1.0);
	EmitVertex();
}

void main()
{
	vec3 root = gRoot[0];
	float h = GrassHash(root.xz);
	float turn = h * 6.2831853;
	vec3 side = vec3(cos(turn), 0.0, sin(turn)) * (0.5 * u_GrassWidth);
	float height = u_GrassHeight * (0.6 + 0.4 * fract(h * 7.31));
	vec3 tip = root + vec3(0.0, height, 0.0);
	float wave = 0.5 + 0.5 * sin(dot(root.xz, u_WindDirection) * u_WindFrequency * 6.2831853);
	tip.xz += u_WindDirection * (u_WindStrength * wave);
	vec2 away = root.xz - u_forcedCollision.xz;
	float d = length(away);
	if (d > 1e-4 && d < 1.0)
	{
		float push = (1.0 - d) * height;
		tip.xz += away / d * push;
		tip.y -= 0.5 * push;
	}
	// The blade's face, turned up so the lighting does not flicker between
	// its two sides.
	vec3 n = cross(side, tip - root);
	n = normalize((dot(n, n) > 1e-12 ? normalize(n) : vec3(0.0, 0.0, 1.0)) * 0.3 + vec3(0.0, 1.0, 0.0));
	Emit(root - side, n, 0.45);
	Emit(root + side, n, 0.45);
	Emit(tip, n, 1.0);
	EndPrimitive();
}
