// The shine sweep over a worn bottle skin. The drawer's sprite is the skin's front; the sweep is the
// only thing drawn (the front itself is already on screen), kept inside the bottle's shape: the
// front's alpha, or the back's (_BackTex) where the front is see-through over the liquid.
//   _Sweep = (period in seconds, band half-width as a share of the sprite, strength, hue mix)
//   _SweepColor = the band's colour; a hue mix above 0 blends it with a rainbow running along the band.
// The band crosses the bottle diagonally in the first half of every period and rests for the other.
#pass 0
#blend alpha
#vertex
#include "Brimwell/Parts/TintVertex.glsli"
#fragment
in vec4 v_Color;
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform sampler2D _BackTex;
uniform vec4 _Sweep;
uniform vec4 _SweepColor;
uniform float _Time;
out vec4 fragColor;
vec3 Hue(float h) { return clamp(abs(mod(h * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0); }
void main() {
    float period = max(_Sweep.x, 0.1);
    float phase = fract(_Time / period);
    float along = v_UV.y + v_UV.x * 0.35;
    float centre = mix(-0.25, 1.6, clamp(phase / 0.5, 0.0, 1.0));
    float width = max(_Sweep.y, 0.005) * 2.0;
    float band = exp(-pow((along - centre) / width, 2.0)) * step(phase, 0.5);
    float mask = max(texture(_MainTex, v_UV).a, texture(_BackTex, v_UV).a * 0.8);
    vec3 colour = mix(_SweepColor.rgb, Hue(along * 1.5 + _Time * 0.1), clamp(_Sweep.w * 2.0, 0.0, 1.0));
    fragColor = vec4(colour, clamp(_Sweep.z * band * mask, 0.0, 1.0) * v_Color.a);
}
