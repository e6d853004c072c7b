// Drawing board, colour mode: shows only what was drawn into the layer
// (u_texture1), so the base sprite is see-through wherever nothing is drawn
// and the picture under the board stays visible. Both textures are
// premultiplied, so the layer's colour is used as it is.
#ifdef GL_ES
precision mediump float;
#endif

uniform sampler2D u_texture1;

varying vec2 v_texCoord;
varying vec4 v_color;

void main() {
    gl_FragColor = texture2D(u_texture1, v_texCoord) * v_color;
}
