// A vertical sky gradient with a soft sun, baked once into a render target by a full-screen blit.
// _Target: the target's size in pixels; _SkyTop / _SkyBottom: the gradient; _Sun: (x, y, radius, 0)
// in target pixels; _SunColor: the sun.
uniform vec4 _Target;
uniform vec4 _SkyTop;
uniform vec4 _SkyBottom;
uniform vec4 _Sun;
uniform vec4 _SunColor;

#pass 0
#blend off
#vertex
in vec3 a_Position;
void main() { gl_Position = vec4(a_Position, 1.0); }
#fragment
out vec4 fragColor;
void main() {
    vec2 p = gl_FragCoord.xy;
    vec4 sky = mix(_SkyBottom, _SkyTop, clamp(p.y / _Target.y, 0.0, 1.0));
    float d = length(p - _Sun.xy) / _Sun.z;
    float sun = smoothstep(1.0, 0.9, d) + 0.35 * exp(-d * d * 0.5);
    fragColor = vec4(mix(sky.rgb, _SunColor.rgb, clamp(sun, 0.0, 1.0)), 1.0);
}
