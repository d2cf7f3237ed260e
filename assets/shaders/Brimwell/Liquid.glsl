// The liquid inside a bottle: one quad in the bottle interior's frame (origin at the bottom centre,
// y up the bottle). Runs are split by their levels along _Up.xy, the world's up in that frame, so every
// surface stays level however the bottle leans. The interior's bottom corners are rounded with radius
// _Shape.z; _MainTex shades the column across its width; a band of _Shape.w under the top surface is
// lighter, so the surface reads at any tilt; _Up.z flashes the liquid towards white. Edges are
// smoothed over about one pixel. Straight alpha out.
#pass 0
#blend alpha
#vertex
in vec3 a_Position;
uniform mat4 _MatrixMVP;
out vec2 v_Local;
void main() {
    v_Local = a_Position.xy;
    gl_Position = _MatrixMVP * vec4(a_Position, 1.0);
}
#fragment
in vec2 v_Local;
uniform vec4 _Colors[10];
uniform float _Levels[10];
uniform float _RunCount;
uniform vec4 _Shape;
uniform vec4 _Up;
uniform sampler2D _MainTex;
out vec4 fragColor;

// 1 inside (distance below 0), 0 outside, smoothed over one pixel of `d`.
float Inside(float d) {
    float w = max(fwidth(d), 1e-5);
    return clamp(0.5 - d / w, 0.0, 1.0);
}

void main() {
    int n = clamp(int(_RunCount + 0.5), 0, 10);
    if (n == 0) discard;
    vec2 up = _Up.xy;
    up = dot(up, up) > 1e-8 ? normalize(up) : vec2(0.0, 1.0);
    vec2 p = v_Local;
    float halfWidth = _Shape.x;
    float height = max(_Shape.y, 1e-5);
    float radius = min(_Shape.z, halfWidth);
    float s = dot(up, p);

    // A fixed loop rather than a dynamic index keeps every driver happy.
    float top = 0.0;
    int run = 0;
    for (int k = 0; k < 10; ++k) {
        if (k == n - 1) top = _Levels[k];
        if (k < n - 1 && s > _Levels[k]) run = k + 1;
    }
    vec4 color = vec4(0.0);
    for (int k = 0; k < 10; ++k)
        if (k == run) color = _Colors[k];

    float cover = Inside(s - top);
    cover *= Inside(abs(p.x) - halfWidth);
    if (radius > 0.0 && p.y < radius && abs(p.x) > halfWidth - radius) {
        float d = length(vec2(abs(p.x) - (halfWidth - radius), p.y - radius)) - radius;
        cover *= Inside(d);
    }
    if (cover <= 0.0) discard;

    vec2 uv = vec2((p.x + halfWidth) / max(2.0 * halfWidth, 1e-5), clamp(p.y / height, 0.0, 1.0));
    vec4 shade = texture(_MainTex, uv);
    vec3 rgb = color.rgb * shade.rgb;
    float alpha = color.a * shade.a;

    // The surface band: lighter just under the top, fading in over its thickness.
    float band = _Shape.w;
    if (band > 0.0) {
        float depth = top - s;
        float light = 1.0 - smoothstep(0.0, band, depth);
        rgb = mix(rgb, vec3(1.0), 0.35 * light);
    }
    // A faint darker seam where one run meets the next.
    if (run > 0) {
        float below = 0.0;
        for (int k = 0; k < 10; ++k)
            if (k == run - 1) below = _Levels[k];
        float seam = 1.0 - smoothstep(0.0, max(fwidth(s) * 1.5, 1e-5), s - below);
        rgb *= 1.0 - 0.18 * seam;
    }
    rgb = mix(rgb, vec3(1.0), clamp(_Up.z, 0.0, 1.0));
    fragColor = vec4(rgb, alpha * cover);
}
