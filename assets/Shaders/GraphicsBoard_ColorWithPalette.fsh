// Drawing board, colouring-page mode: the base sprite is a picture with
// see-through areas to fill; the paint of the layer (u_texture1) shows under
// the picture, so outlines always stay on top. Premultiplied colours are
// composited with "over".
#ifdef GL_ES
precision mediump float;
#endif

uniform sampler2D u_texture0;
uniform sampler2D u_texture1;

varying vec2 v_texCoord;
varying vec4 v_color;

void main() {
    vec4 picture = texture2D(u_texture0, v_texCoord);
    vec4 paint = texture2D(u_texture1, v_texCoord);
    gl_FragColor = (picture + paint * (1.0 - picture.a)) * v_color;
}
