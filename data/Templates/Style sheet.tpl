/* Style sheet: save it with the extension .css */

body {
  margin: 0 auto;
  max-width: 48em;
  padding: 1em;
  font-family: "Liberation Sans", Arial, Helvetica, sans-serif;
  line-height: 1.5;
  color: #222222;
  background-color: #ffffff;
}

h1, h2, h3 {
  line-height: 1.2;
}

a {
  color: #0645ad;
}

a:visited {
  color: #0b0080;
}

img {
  max-width: 100%;
  height: auto;
}
