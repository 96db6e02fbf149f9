// A script on its own
'use strict';
export async function load(url, { retries = 3 } = {}) {
  const re = /^https?:\/\//i, half = retries / 2;
  return `loading ${url} (${retries > 1 ? `${half} left` : "last"})`;
}
/* done
   here */
