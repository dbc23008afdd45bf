// Where the smart-home integration is explained: the topic reference for the
// extension's panel, and bridging to other home systems for the camera drawer.
import { SMART_HOME_DOCS_URL } from '../core/settings';

export type SmartHomeDocsSection = 'topic-reference' | 'bridging';

export function smartHomeDocsLink(section: SmartHomeDocsSection | string): string {
  const anchor = section === 'topic-reference' ? '2-topic-reference' : '6-bridging-to-apple-home-google-home-alexa-and-others';
  return `${SMART_HOME_DOCS_URL}#${anchor}`;
}
