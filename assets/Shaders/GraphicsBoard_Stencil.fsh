// Drawing board, stencil mode: paint (u_texture1) shows only where the base
// sprite is opaque, so strokes cannot leave its shape; the base sprite
// itself is not drawn.
#ifdef GL_ES
precision mediump float;
#endif

uniform sampler2D u_texture0;
uniform sampler2D u_texture1;

varying vec2 v_texCoord;
varying vec4 v_color;

void main() {
    float shape = texture2D(u_texture0, v_texCoord).a;
    gl_FragColor = texture2D(u_texture1, v_texCoord) * (shape * v_color);
}
